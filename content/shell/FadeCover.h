#pragma once
// The full-screen cover each scene changes behind: its own canvas above every screen (below
// the alert dialog), a dark image and the Fade on it.
class Fade;

class FadeCover {
public:
    static Fade* Build();
};
