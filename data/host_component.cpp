/*
 * Loads a named host component. The host hands out the component's factory, the factory creates an
 * object under the same name, and that object must offer the extension interface.
 */
#include "data/host_component.h"

#include "frame/TQmApplication.h"
#include "platform/text/error.h"

namespace qm {

ComPtr<IQMExtention> GetHostComponent(const std::string& name) {
    IQmApplication* host = QmApplication().HostApp();
    if (!host) throw Error("加载核心接口失败。");
    ComPtr<IQMFactory> factory;
    std::string error;
    CheckHostCall(host->GetComponentFactory(name, error, factory), host);
    // A call that returns without a factory leaves its reason in error, which becomes the raised
    // text.
    if (!factory) throw Error(error);
    ComPtr<IInterface> object;
    int32_t result = 0;
    CheckStatus(factory->CreateInstance(object, 0, name, result));
    // As yields empty when the object lacks the interface.
    ComPtr<IQMExtention> component = object.As<IQMExtention>();
    if (!component) throw Error("组件[" + name + "]不可用.");
    return component;
}

}  // namespace qm
