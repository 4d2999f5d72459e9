#pragma once
// Misuse of the particle library is reported by throwing one of these; the text is the report.
#include <exception>
#include <string>
#include <utility>

namespace PAPI {

struct PError_t : std::exception {
    explicit PError_t(std::string message) : ErrMsg(std::move(message)) {}
    const char* what() const noexcept override { return ErrMsg.c_str(); }
    std::string ErrMsg;
};

// Bad group ids and counts.
struct PErrParticleGroup : PError_t {
    using PError_t::PError_t;
};
// Bad domain parameters.
struct PErrInvalidValue : PError_t {
    using PError_t::PError_t;
};
// An action that needs the whole group was run on part of one.
struct PErrInternalError : PError_t {
    using PError_t::PError_t;
};

}  // namespace PAPI
