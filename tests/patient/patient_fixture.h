#pragma once
// The patient windows as the host runs them: the module's package created over the reference
// host (its host objects and components, message windows answered through the test driver) and
// an in-memory embedded database holding a few wards, patients and stays registered in the
// week before the workstation's date, 2024-03-08.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "api/extension.h"
#include "host/services/host_context.h"
#include "host/services/host_services.h"
#include "package/module_instance.h"
#include "platform/db/connection.h"
#include "platform/db/result_set.h"
#include "platform/toolkit/test_driver.h"

namespace qm::ui {
class GridTableView;
}

namespace qm::testing {

// Patients of the fixture (VAA01).
inline constexpr int32_t kZhangSan = 900001;  // in hospital, ward 11
inline constexpr int32_t kLiSi = 900002;      // in hospital, ward 12, member card VIP0002
inline constexpr int32_t kWangWu = 900003;    // discharged from ward 11
inline constexpr int32_t kZhaoLiu = 900004;   // outpatient, identity number on record
inline constexpr int32_t kQianQi = 900005;    // under observation in ward 12
inline constexpr int32_t kSunBa = 900006;     // outpatient, withdrawn
inline constexpr int32_t kWard11 = 11;
inline constexpr int32_t kWard12 = 12;

struct PatientHost {
    // `user_id` 1 is the administrator, who holds every program and right. `cards` is the
    // card reader's file of cards (host/devices/card_file.h), `services_ini` the host services'
    // settings (the card terminal's answers, passwords; host/services/service_settings.h).
    explicit PatientHost(int32_t user_id = 1, const std::string& cards = {},
                         const std::string& services_ini = {});
    ~PatientHost();

    // Executes a command of the package; answers its result (1 opened, 2 closed modally, 3
    // failed with LastError()).
    int32_t Execute(int32_t command, const std::string& text = {});
    std::string LastError();
    // The open window of the class, raising when there is none.
    ui::Form& OpenForm(const std::string& class_name);

    // Rows of a statement on the database, as texts.
    std::vector<std::vector<std::string>> Rows(const std::string& sql);
    std::string Value(const std::string& sql);
    void Exec(const std::string& sql);

    ui::TestDriver ui;
    std::string folder;  // host folder; its "Work" is the work folder
    std::shared_ptr<host::HostContext> ctx;
    std::shared_ptr<host::HostServices> services;
    std::shared_ptr<Connection> db;
    ComPtr<IQmApplication> app;
    // The module over the host, reset to its state at library load when the test ends.
    std::unique_ptr<ModuleInstance> module;
};

// The texts a grid view shows in its column bound to `field`, in row order.
std::vector<std::string> ColumnTexts(const ui::GridTableView& view, const std::string& field);

}  // namespace qm::testing
