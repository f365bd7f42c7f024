#pragma once
#include <nlohmann/json.hpp>
#include <string>

/// The run report: seed, frames, clocks, levels, service events, log lines, saved values.
nlohmann::json BuildReport(unsigned long long seed, long frames, double wallSeconds);
/// Writes the report; false (with a message) when the file cannot be written.
bool WriteReport(const std::string& path, const nlohmann::json& report, std::string& error);
