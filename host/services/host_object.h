#pragma once
// Base of the host's device and component objects: reference counting and interface queries
// (RefObject), and the IQMInterface operations of every interface listed that has them,
// GetLastError answering the reason of the last failed call. List IQMInterface itself for an
// object whose interfaces do not derive from it.

#include <string>
#include <utility>

#include "api/extension.h"
#include "api/guard.h"

namespace qm::host {

template <class... Interfaces>
class HostObject : public RefObject<Interfaces...> {
public:
    Status GetVersion(double& version) { return version = 1.0, kOk; }
    Status GetName(std::string& name) { return name = name_, kOk; }
    Status GetLastError(std::string& text) { return text = last_error_, kOk; }

protected:
    explicit HostObject(std::string name) : name_(std::move(name)) {}

    // Runs the body; an exception becomes a failure status with its message kept.
    template <class Body>
    Status RunGuarded(Body&& body) {
        return Guarded(&last_error_, std::forward<Body>(body));
    }
    // A refusal the caller reads through GetLastError (the call itself succeeds).
    void SetLastError(std::string text) { last_error_ = std::move(text); }

private:
    std::string name_;
    std::string last_error_;
};

// Base of the host's named components (the extensions the module asks for by name): always
// initialised, no module handle, notices ignored; each component answers Execute itself.
class HostComponent : public HostObject<IQMExtention> {
public:
    Status GetModuleHandle(Handle& handle) override { return handle = 0, kOk; }
    Status GetInitialized(bool& initialized) override { return initialized = true, kOk; }
    Status Notify(int32_t, int32_t, const std::string&, int32_t& result) override {
        return result = 0, kOk;
    }

protected:
    using HostObject::HostObject;
};

}  // namespace qm::host
