#pragma once
// Starts the suite's update client when the design program starts ("-started") and ends
// ("-closed"): only when updates are enabled and the client's executable exists; the client
// runs detached from an argument vector (no shell) and a failing start is ignored.

#include <string>

namespace korvant {

// True when a start was attempted (the client exists and updates are enabled).
bool StartUpdateClient(const std::string& aParameters);

}  // namespace korvant
