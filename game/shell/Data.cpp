/*
 * Moves the saved fields between the process-wide Values and a plain record, one function for each
 * direction. Both lists must name the same fields, or a value would be saved and not restored, or
 * the reverse.
 */
#include "Data.h"

#include "Values.h"

Data Data::FromValues() {
    Data d;
    d.privacyPolicyAccepted = Values::privacyPolicyAccepted;
    d.currentLevel = Values::currentLevel;
    d.allLevels = Values::allLevels;
    d.money = Values::money;
    d.soundOn = Values::soundOn;
    d.hapticOn = Values::hapticOn;
    d.firstStart = Values::firstStart;
    return d;
}

void Data::ToValues() const {
    Values::privacyPolicyAccepted = privacyPolicyAccepted;
    Values::currentLevel = currentLevel;
    Values::allLevels = allLevels;
    Values::money = money;
    Values::soundOn = soundOn;
    Values::hapticOn = hapticOn;
    Values::firstStart = firstStart;
}
