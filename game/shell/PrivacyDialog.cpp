/*
 * Keeps asking for consent until it is given: a close leads back to ShowPrivacyPolicy, which opens
 * the dialog again as long as Values::privacyPolicyAccepted is unset. Accepting sets that flag and
 * saves it, while the neutral button tries to open the policy in the browser and leaves the flag
 * alone.
 */
#include "PrivacyDialog.h"

#include "Config.h"
#include "LoadScript.h"
#include "SA.h"
#include "Values.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/ui/AlertDialog.h"

void PrivacyDialog::ShowPrivacyPolicy() {
    // This test also ends the loop kept going by OnDis. It comes before the counter goes up, so a
    // skipped showing adds no pending operation.
    if (!Config::MarketingSettings::showPrivacyPolicy || Values::privacyPolicyAccepted) return;
    LoadScript::maxOperation += 1;
    // Made once: every later showing hands the dialog the same three handlers.
    static const AlertDialog::Handler positive = &PrivacyDialog::OnPositive;
    static const AlertDialog::Handler neutral = &PrivacyDialog::OnNeutral;
    static const AlertDialog::Handler dismiss = &PrivacyDialog::OnDis;
    AlertDialog::Show(Config::MarketingSettings::privacyPolicyTitle, Config::MarketingSettings::privacyPolicyContent,
                      Config::MarketingSettings::privacyPolicyPositive, positive,
                      Config::MarketingSettings::privacyPolicyNeutral, neutral, dismiss);
}

void PrivacyDialog::OpenPrivacyPolicy() {
    const std::string& url = Config::MarketingSettings::privacyPolicyURL;
    if (url.empty()) {
        Log::Warning("Privacy policy: no address configured (privacyPolicyURL in settings.json)");
        return;
    }
    if (!Application::OpenURL(url)) Log::Warning("Privacy policy: the browser could not be opened");
}

bool PrivacyDialog::CheckPrivacyPolicy() { return Values::privacyPolicyAccepted; }

void PrivacyDialog::OnPositive() {
    LoadScript::maxOperation -= 1;
    // Set before the save, which takes its record from Values.
    Values::privacyPolicyAccepted = true;
    SA::Hide::Save();
}

void PrivacyDialog::OnNeutral() { OpenPrivacyPolicy(); }

void PrivacyDialog::OnDis() {
    LoadScript::maxOperation -= 1;
    ShowPrivacyPolicy();
}
