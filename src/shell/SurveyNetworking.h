// Free chips for a survey filled out in the web browser. Sits on the cashier's element: the
// cashier's survey button asks the survey service for an address (RequestSurveyURL); closing
// the notice that follows reloads the cashier, whose next first frame hands the address to
// the browser. While a survey handed out less than two days ago is pending, each cashier load
// and each return to the app asks the service how many chips the device is owed and credits
// them. Network failures stay silent: the next return asks again. Main thread only.
#pragma once

#include "foundation/Message.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <optional>
#include <string>

namespace marrowby {

class WaitIndicator;

class SurveyNetworking : public Component {
public:
    static constexpr int MARROWBY_SURVEY_PORT = 20004;
    static constexpr int REQUEST_SURVEY_URL = 5;
    static constexpr int CHECK_FOR_OWED_CHIPS = 6;

    // Seconds clock (Util::NowInSeconds) when a survey was handed to the browser; 0 or absent:
    // none pending.
    static constexpr const char* SURVEY_OPENED_TIME = "SURVEY_OPENED_TIME";
    // How long a handed-out survey is asked after.
    static constexpr int PENDING_SECONDS = 172800;
    // Owed chips above this get the long thank-you.
    static constexpr int LONG_THANKS_ABOVE = 5000;

    static constexpr const char* SURVEY_OPENS_MESSAGE =
        "A survey for you to fill out will now open in your web browser.\n\nYour free chips "
        "will be awarded immediately once the survey has been completed.";
    static constexpr const char* NO_SURVEY_MESSAGE =
        "Unfortunately, no surveys are currently available.  Please try again later.";

    // The busy spinner of the cashier (optional).
    Ref<WaitIndicator> waitingIndicator;

    // An address waiting to be opened on the next first frame.
    static std::optional<std::string> surveyURLToOpen;

    void RequestSurveyURL();
    void RequestSurveyURL0(Message& response);
    void CheckForOwedChips();
    void CheckForOwedChips0(Message& response);
    void NetworkError();

    // A survey was handed to the browser less than PENDING_SECONDS ago.
    static bool HadRecentSurvey();
    // The notice for n chips credited.
    static std::string ChipsMessage(int n);

protected:
    void start() override;
    void onFocus(bool focused) override;
    void remapRefs(const CloneMap& map) override;

private:
    void send(int opcode, void (SurveyNetworking::*onResult)(Message&));
};

} // namespace marrowby
