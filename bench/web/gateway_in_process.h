#pragma once
// The gateway of the browser benchmarks, on a free port of the loopback in this process, with
// real hosts over a given data folder; stopped (its desks ended) when it goes.

#include <filesystem>
#include <memory>
#include <thread>

#include "web/gateway.h"
#include "web/user_verifier.h"

namespace qm::bench {

struct GatewayInProcess {
    explicit GatewayInProcess(const std::filesystem::path& data) {
        web::GatewayOptions o;
        o.port = 0;
        o.host_program = QMHOST_PATH;
        o.module_path = QMPATIENT_PATH;
        o.data_dir = data.string();
        o.verify = web::MakeUserVerifier(o.data_dir);
        gateway = std::make_unique<web::Gateway>(o);
        port = gateway->Bind();
        server = std::thread([this] { gateway->Run(); });
    }
    ~GatewayInProcess() {
        gateway->Stop();
        server.join();
    }
    GatewayInProcess(const GatewayInProcess&) = delete;
    GatewayInProcess& operator=(const GatewayInProcess&) = delete;

    std::unique_ptr<web::Gateway> gateway;
    int port = 0;
    std::thread server;
};

}  // namespace qm::bench
