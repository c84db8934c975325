/*
 * Builds the shared services from the data folder and registers makers for the host's objects and
 * components on the context. The settings are read once and shared read-only by the services and
 * the makers. Each maker builds a new object per request. Makers that need the context take it
 * from a weak reference and fail with an error once the context has gone.
 */
#include "host/services/host_services.h"

#include "host/components/report_query_component.h"
#include "host/devices/card_reader.h"
#include "host/devices/pos_terminal.h"
#include "host/services/privilege_service.h"
#include "platform/text/error.h"

namespace qm::host {

std::shared_ptr<HostServices> RegisterHostServices(std::shared_ptr<HostContext> context,
                                                   const std::string& data_dir) {
    auto services = std::make_shared<HostServices>();
    auto settings = std::make_shared<const ServiceSettings>(LoadServiceSettings(data_dir));
    services->Settings = settings;
    // The card file's name comes from the settings and is resolved inside data_dir.
    services->Cards = std::make_shared<CardFile>(data_dir + "/" + settings->CardFile);
    services->Print = std::make_shared<PrintService>(context, settings);
    services->Rate = std::make_shared<RateService>(context, settings);
    services->Insurance = std::make_shared<InsuranceCentre>(context);
    context->Trace.PrivilegeTrace = settings->PrivilegeTrace;

    // The makers hold the context weakly: the context owns them.
    std::weak_ptr<HostContext> weak = context;
    auto require = [weak] {
        std::shared_ptr<HostContext> ctx = weak.lock();
        if (!ctx) throw Error("宿主已关闭.");
        return ctx;
    };
    context->Objects["IQMPrivileges"] = [require](int32_t, const std::string&) {
        return ComPtr<IInterface>(MakePrivilegeObject(require()));
    };
    context->Objects["IQMPOSClient"] = [require, settings](int32_t, const std::string&) {
        return ComPtr<IInterface>(MakePosTerminal(require(), settings));
    };
    context->Objects["IQMIDCard"] = [require, settings, cards = services->Cards](
                                        int32_t, const std::string&) {
        return ComPtr<IInterface>(MakeCardReader(require(), settings, cards));
    };
    // The rate, print and insurance makers hold their service directly rather than the context, so
    // they do not need the context to still exist.
    context->Objects["IQMCheckUser"] = [rate = services->Rate](int32_t, const std::string&) {
        return ComPtr<IInterface>(rate->MakeCheckUser());
    };
    context->Components["Qm.Print"] = [print = services->Print](int32_t, const std::string&) {
        return ComPtr<IInterface>(print->MakePrintObject());
    };
    context->Components["QM.System"] = [require](int32_t, const std::string&) {
        return ComPtr<IInterface>(MakeReportQueryComponent(require()));
    };
    // Only QM.Rate passes the requested name on, returning whatever object MakeObject gives for
    // it; the other makers ignore both arguments.
    context->Components["QM.Rate"] = [rate = services->Rate](int32_t, const std::string& name) {
        return rate->MakeObject(name);
    };
    context->Components["Qm.Insurance"] = [centre = services->Insurance](int32_t,
                                                                         const std::string&) {
        return ComPtr<IInterface>(centre->MakeComponent());
    };
    return services;
}

}  // namespace qm::host
