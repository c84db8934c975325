#pragma once
// The host's devices and components registered on a host context, configured from the data
// folder: "Services.ini" (service_settings.h) and the card file (card_file.h).
//
//   objects:     "IQMPrivileges", "IQMPOSClient", "IQMIDCard", "IQMCheckUser"
//   components:  "Qm.Print", "QM.System", "QM.Rate", "Qm.Insurance" (the simulated centre)

#include <memory>
#include <string>

#include "host/components/insurance_centre.h"
#include "host/components/print_component.h"
#include "host/components/rate_component.h"
#include "host/devices/card_file.h"
#include "host/services/host_context.h"
#include "host/services/service_settings.h"

namespace qm::host {

// What the registered services share; tests and the automation protocol look into it.
struct HostServices {
    std::shared_ptr<const ServiceSettings> Settings;
    std::shared_ptr<CardFile> Cards;
    std::shared_ptr<PrintService> Print;
    std::shared_ptr<RateService> Rate;
    std::shared_ptr<InsuranceCentre> Insurance;
};

// Reads the settings and the card file of `data_dir`, sets the privilege trace switch and
// registers the objects and components on the context (replacing any of the same name).
// Raises Error when a file cannot be read or holds a value that is not understood.
std::shared_ptr<HostServices> RegisterHostServices(std::shared_ptr<HostContext> context,
                                                   const std::string& data_dir);

}  // namespace qm::host
