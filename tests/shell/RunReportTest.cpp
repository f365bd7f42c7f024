/*
 * Plays a level through SA, then compares the report built from the run with hand-written JSON and
 * with the event file read back line by line. Values and RunRecord are set directly where the real
 * finale or an exact time would otherwise be needed. A second, lost level checks that finale
 * figures do not carry over.
 */
#include <sstream>

#include "ShellFixture.h"
#include "app/Report.h"
#include "services/RunRecord.h"

namespace {
class RunReportTest : public ShellFixture {};
}  // namespace

// One level played through the facade reaches the run report and events.jsonl the same way.
TEST_F(RunReportTest, ALevelPlayedThroughTheFacadeLandsInTheReportAndTheEventFile) {
    const std::string eventFile = dataDir + "/events.jsonl";
    EventLog::SetFile(eventFile);
    Values::privacyPolicyAccepted = true;
    Values::allLevels = -1;
    Values::money = 250;
    Values::hapticOn = false;
    // Half a second at 60 frames per second, which is the time expected on the first event below.
    Step(30);
    SA::StartGame();
    Step(60);
    // Overwrites the measured time so that the report's seconds are exact.
    Values::neededTime = 1.0f;
    // The finale as the sprint's hit and the final platform leave it.
    RunRecord::launchForce = 29.3875;
    RunRecord::landedMultiplier = 4.4;
    RunRecord::flightDistance = 182.24;
    // No frame follows, so the 2 s delay never runs out and the report still shows currentLevel 0.
    SA::End(true, 2);

    nlohmann::json report = BuildReport(1, 90, 0.01);
    EXPECT_EQ(report["values"], (nlohmann::json{{"privacyPolicyAccepted", true},
                                                {"currentLevel", 0},
                                                {"allLevels", -1},
                                                {"money", 250},
                                                {"soundOn", true},
                                                {"hapticOn", false},
                                                {"firstStart", false}}));
    // The finale figures are rounded: 29.3875 becomes 29.39 and 182.24 becomes 182.2.
    EXPECT_EQ(report["levels"], (nlohmann::json::array({{{"number", 1},
                                                         {"outcome", "win"},
                                                         {"seconds", 1.0},
                                                         {"final_health", 0},
                                                         {"launch_force", 29.39},
                                                         {"landed_multiplier", 4.4},
                                                         {"flight_distance", 182.2}}})));

    std::vector<std::string> names;
    for (auto& e : report["events"]) names.push_back(e.value("name", ""));
    EXPECT_EQ(names, (std::vector<std::string>{"1", "FIRST", "LevelCompleted", "LevelData"}));
    EXPECT_DOUBLE_EQ(report["events"][0]["t"].get<double>(), 0.5);

    std::ifstream f(eventFile);
    std::vector<nlohmann::json> lines;
    // Each line must parse as a JSON value of its own.
    for (std::string line; std::getline(f, line);) lines.push_back(nlohmann::json::parse(line));
    EXPECT_EQ(nlohmann::json(lines), report["events"]);
    EventLog::SetFile("");

    // A level that ends before its sprint has no finale of its own.
    RunRecord::levels.clear();
    // With the list cleared, this loss is the record at index 0.
    SA::End(false, 0);
    const nlohmann::json lost = BuildReport(1, 90, 0.01)["levels"][0];
    EXPECT_TRUE(lost["launch_force"].is_null() && lost["landed_multiplier"].is_null() &&
                lost["flight_distance"].is_null())
        << lost;
}
