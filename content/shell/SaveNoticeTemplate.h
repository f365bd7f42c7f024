#pragma once
// The notice that progress could not be saved: a canvas of its own above every screen and the
// fade (below the alert dialog), a dark rounded plate near the top with one line of text, and
// the SaveNotice on it. Built in the loading scene; it survives every later load.
class SaveNotice;

class SaveNoticeTemplate {
public:
    static SaveNotice* Build();
};
