/*
 * Supplies the case-insensitive key order used by the context's maps and builds the default host
 * context. That context has folders under the given host folder, a logged-in user with id 1 and
 * matching user values, a command time-out, program numbers for the patient commands, the grid
 * toolkit's texts, binary resources loaded from the Resources folder, the detected workstation and
 * the language services.
 */
#include "host/services/host_context.h"

#include <algorithm>
#include <cctype>

#include "host/services/language_services.h"

namespace qm::host {
namespace {

// The grid toolkit's texts in Chinese, by the toolkit's names, under the locale number.
const char* const kGridTranslation =
    "[2052]\n"
    "invalid_input=输入的值无效\n"
    "invalid_date=日期无效\n"
    "group_by_box=拖动列标题到此处，按该列分组\n"
    "no_data=<没有可显示的数据>\n"
    "check_true=是\n"
    "check_false=否\n";

}  // namespace

// Folds each byte with std::tolower on unsigned values, so "hostid" and "HostId" are one key,
// while multi-byte UTF-8 compares by raw bytes. Being transparent, it allows lookups by
// string_view.
bool KeyLess::operator()(std::string_view a, std::string_view b) const {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) <
               std::tolower(static_cast<unsigned char>(y));
    });
}

std::shared_ptr<HostContext> MakeDefaultContext(const std::string& host_folder) {
    auto ctx = std::make_shared<HostContext>();
    ctx->System.AppTitle = "Quillmere";
    ctx->Config.WindowMode = 1;
    ctx->Font = IQMFontInfo{"宋体", true, 9, 0};
    ctx->Paths.HostFolder = host_folder;
    ctx->Paths.ProgramFolder = host_folder;
    ctx->Paths.WorkFolder = host_folder + "/Work";
    ctx->Paths.ExtraFolder = host_folder + "/Config";

    ctx->User.UserId = 1;
    ctx->User.UserCode = "admin";
    ctx->User.UserName = "管理员";
    ctx->User.LoginTime = NowDateTime();
    ctx->UserValues = {
        {"Empid", "1"},  {"EmpNo", "0001"},  {"EmpName", "管理员"},
        {"DeptId", "1"}, {"DeptNo", "0101"}, {"DeptName", "住院处"},
        {"HostId", "1"}, {"RateMode", "0"},  {"ProxyLogin", "0"},
    };

    ctx->Settings[".TimeOut"] = "30";
    // Rights and parameters of the admission and deposit windows are kept under the admission
    // programme; the other windows use their command number as program number.
    struct Program {
        int command, program;
    } programs[] = {
        {300, 300}, {301, 104004}, {302, 302}, {304, 104004}, {305, 104004},   {30501, 104004},
        {306, 306}, {307, 307},    {308, 308}, {309, 309},    {30502, 104004}, {30401, 104004},
    };
    // Each value is the program number followed by ";0". For example, command 301 gives key
    // ".Programs Qm.Patient;301" with value "104004;0".
    for (const Program& p : programs)
        ctx->Settings[".Programs Qm.Patient;" + std::to_string(p.command)] =
            std::to_string(p.program) + ";0";

    ctx->Resources["DEVRES4.3"] = kGridTranslation;

    ctx->BinaryResources = std::make_shared<ResourceStore>();
    ctx->BinaryResources->LoadFolder(host_folder + "/Resources");
    ctx->ResourceModule = kHostResourceModule;

    ctx->Workstation = DetectWorkstation();
    ctx->TextServices = MakeLanguageServices();
    return ctx;
}

}  // namespace qm::host
