#pragma once
// The failure of a step already reported by a message or an event of its own: the routine
// that catches it stops the operation and answers false without a second report.

#include <stdexcept>

class FalhaRegistrada : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};
