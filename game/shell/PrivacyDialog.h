#pragma once
// The privacy-policy question of the first start, asked through the platform's alert dialog
// (an in-game modal here) until the player accepts it. While it is open it holds one pending
// operation in LoadScript::maxOperation, so the loading scene cannot leave before an answer.
// The dialog's three handlers are made once and reused by every showing.
class PrivacyDialog {
public:
    PrivacyDialog() = delete;

    /// Shows the dialog unless it is switched off or already accepted. Returns at once.
    static void ShowPrivacyPolicy();
    /// Opens Config::MarketingSettings::privacyPolicyURL in the system's browser.
    static void OpenPrivacyPolicy();
    static bool CheckPrivacyPolicy();

private:
    static void OnPositive();
    static void OnNeutral();
    /// Runs after every close, button or not: the pending operation ends and, unless the
    /// player accepted meanwhile, the question is asked again at once.
    static void OnDis();
};
