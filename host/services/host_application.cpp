/*
 * Implements the application object that modules call. Most getters copy a record out of the
 * shared HostContext. Every call except GetVersion runs through Guarded, so a thrown Error becomes
 * a failure status and its text is kept for GetLastError. Factory lookups wrap a registered
 * ObjectMaker in a factory object. GetLibrary creates the host library once and returns it again
 * afterwards, and the message and input boxes need the context's dialogs.
 */
#include "host/services/host_application.h"

#include "api/guard.h"
#include "host/services/host_library.h"

namespace qm::host {
namespace {

// Hands out the objects of one registered maker.
class MakerFactory : public RefObject<IQMFactory> {
public:
    explicit MakerFactory(ObjectMaker maker) : maker_(std::move(maker)) {}

    // A maker that returns null gives result 0 with a successful status; a maker that throws fails
    // the call, and no error text is kept.
    Status CreateInstance(ComPtr<IInterface>& object, int32_t flags, const std::string& object_name,
                          int32_t& result) override {
        result = 0;
        return Guarded(nullptr, [&] {
            object = maker_(flags, object_name);
            result = object ? 1 : 0;
        });
    }

private:
    ObjectMaker maker_;
};

class HostApplication : public RefObject<IQmApplication> {
public:
    explicit HostApplication(std::shared_ptr<HostContext> context) : ctx_(std::move(context)) {}

    Status GetVersion(double& version) override { return version = ctx_->Version, kOk; }
    Status GetName(std::string& name) override {
        return Run([&] { name = ctx_->ProductName; });
    }
    Status GetLastError(std::string& text) override {
        return Run([&] { text = last_error_; });
    }
    Status GetSystemInfo(IQmSystemInfo& info) override {
        return Run([&] { info = ctx_->System; });
    }
    Status GetConfigInfo(IQmConfigInfo& info) override {
        return Run([&] { info = ctx_->Config; });
    }
    Status GetUserInfo(IQmUserInfo& info) override {
        return Run([&] { info = ctx_->User; });
    }
    Status GetPathInfo(IQmPathInfo& info) override {
        return Run([&] { info = ctx_->Paths; });
    }
    Status GetFontInfo(IQMFontInfo& info) override {
        return Run([&] { info = ctx_->Font; });
    }
    Status SetOption(int32_t option, int32_t value) override {
        return Run([&] { ctx_->Options[option] = value; });
    }
    Status GetComponentFactory(const std::string& name, std::string& error,
                               ComPtr<IQMFactory>& factory) override {
        return Run([&] { Lookup(ctx_->Components, name, "没有找到组件[", error, factory); });
    }
    Status GetObjectFactory(const std::string& name, std::string& error,
                            ComPtr<IQMFactory>& factory) override {
        return Run([&] { Lookup(ctx_->Objects, name, "没有找到对象[", error, factory); });
    }
    // The library number is ignored; every call on this application returns the same library
    // object.
    Status GetLibrary(int32_t, ComPtr<IInterface>& library, std::string& error) override {
        return Run([&] {
            if (!library_) library_ = MakeHostLibrary(ctx_);
            library = library_.As<IInterface>();
            error.clear();
        });
    }
    Status NotifyForm(const IQMFormInfo& info) override {
        return Run([&] { ctx_->FormNotices.push_back(info); });
    }
    Status SetStatusHint(Handle, const std::string& text, int32_t mode) override {
        return Run([&] {
            ctx_->Hint = StatusHint{mode == kHintHide ? std::string() : text, mode};
        });
    }
    Status ShowMessage(const IQMMsgInfo& info, int32_t& button) override {
        return Run([&] { button = Dialogs().MessageBox(info); });
    }
    // The dialog edits a copy, so after a cancel value keeps what the caller passed in. Masking is
    // on only when a module has set kOptionMaskedInput to non-zero.
    Status InputBox(const std::string& caption, const std::string& prompt, std::string& value,
                    bool& accepted) override {
        return Run([&] {
            auto it = ctx_->Options.find(kOptionMaskedInput);
            bool masked = it != ctx_->Options.end() && it->second != 0;
            std::string typed = value;
            accepted = Dialogs().InputBox(caption, prompt, masked, typed);
            if (accepted) value = typed;
        });
    }

private:
    template <class Body>
    Status Run(Body&& body) {
        return Guarded(&last_error_, std::forward<Body>(body));
    }
    // Names match without regard to ASCII case. On a miss, the factory is reset and error holds
    // the prefix, the name and a closing bracket. On a hit, each call builds a new factory holding
    // its own copy of the maker.
    static void Lookup(const std::map<std::string, ObjectMaker, KeyLess>& makers,
                       const std::string& name, const char* missing, std::string& error,
                       ComPtr<IQMFactory>& factory) {
        auto it = makers.find(name);
        if (it == makers.end()) {
            factory.Reset();
            error = missing + name + "].";
            return;
        }
        factory = MakeRef<MakerFactory>(it->second);
        error.clear();
    }
    // Throws when no dialogs are attached, so ShowMessage and InputBox fail with that text.
    HostDialogs& Dialogs() {
        if (!ctx_->Dialogs) throw Error("宿主窗口不可用.");
        return *ctx_->Dialogs;
    }

    std::shared_ptr<HostContext> ctx_;
    ComPtr<IQMLibrary3> library_;
    std::string last_error_;
};

}  // namespace

ComPtr<IQmApplication> MakeHostApplication(std::shared_ptr<HostContext> context) {
    return MakeRef<HostApplication>(std::move(context));
}

}  // namespace qm::host
