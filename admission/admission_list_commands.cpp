// The admission list's commands: the tool bar, menus and what each command does to the
// focused stay.

#include <memory>
#include <string>

#include "admission/TFrmQMPatient_VAA2.h"
#include "admission/admission_links.h"
#include "admission/admission_parameters.h"
#include "admission/admission_windows.h"
#include "data/TCoreDM.h"
#include "data/TPrintPackage.h"
#include "frame/QMUserInfo.h"
#include "frame/TQmApplication.h"
#include "insurance/TQMSIAdapter.h"
#include "platform/db/query.h"
#include "platform/memtable/current_record.h"
#include "platform/text/error.h"
#include "platform/text/strings.h"
#include "ui/MsgBox.h"
#include "ui/grid_layout.h"

namespace qm {
namespace {

// Product number passed to every LoadUserParameters call here; the parameter number is given at
// each call.
constexpr int32_t kParameterProduct = 100;
// Script numbers for FormatScript: the in-ward check and the account lookup used by a
// cancellation, the inpatient-number reset, and the receipt-batch lookup.
constexpr int32_t kInWardScript = 1951;
constexpr int32_t kAccountScript = 1040;
constexpr int32_t kInitNumberScript = 2025;
constexpr int32_t kReceiptBatchScript = 898;
// Data set codes the print package loads before the front sheet and before the patient list.
constexpr const char* kFrontSheetData = "HIS.S.0000099";
constexpr const char* kPatientListData = "HIS.S.000007";
// Stored statements run through RunStatement; the keys of the NamedValues passed at each call must
// match their parameter names.
constexpr const char* kStatusStatement = "Exec QMPatient_VAE1_Status :VAA01 , :VAE01 , :AType ";
constexpr const char* kLeaveStatement =
    "Exec QMPatient_VAE1_Sattus :VAE01 , :Status , :EmpId , :EmpName ";
constexpr const char* kCancelStatement = "Exec QMPatient_VAE1_Cancel :VAA01 , :VAE01 , :EmpID ";
constexpr const char* kOverdueStatement =
    "Exec QMPatient_VAE1_OverDue :VAE01 , :Memo , :EmpId , :EmpName ";
constexpr const char* kAfterRegistrationStatement =
    "Exec QMInterface_HpRegistration_After :VAE01 , :Status ";

// Runs a statement of the list with its values; raises what the database raises.
void RunStatement(const char* statement, const NamedValues& values) {
    // Uses a fresh query for each statement and binds every value by its parameter name before
    // executing.
    TCoreDM& dm = CoreDM();
    std::unique_ptr<Query> query = dm.NewQuery(true);
    query->SetSQL(statement);
    for (const auto& [name, value] : values) query->ParamByName(name).SetValue(value);
    dm.ExecuteQuery(*query, false, 0, "", true, true);
}

// Runs a statement of the list; when the database refuses it, shows why (after `prefix`, title
// "提示", error icon) and answers false.
bool RunOrShowRefusal(const char* statement, const NamedValues& values,
                      const std::string& prefix = {}) {
    // Abort is rethrown so that a cancelled operation is never shown as a refusal. Any other
    // exception becomes a message and false, and the caller then stops.
    try {
        RunStatement(statement, values);
        return true;
    } catch (const Abort&) {
        throw;
    } catch (const std::exception& e) {
        MsgBox(prefix + e.what(), "提示", ui::mb::IconError);
        return false;
    }
}

}  // namespace

// ---- Commands and bars

void TFrmQMPatient_VAA2::CreateCommands() {
    ActionList1 = &Create<ui::ActionList>("ActionList1");
    // A hidden action counts as handled: a command the user holds no right to never runs, not
    // even by its short-cut.
    ActionList1->OnExecute = ui::ActionList::SkipInvisible;
    // add wraps a plain callback into on_execute, dropping the Action argument. It returns the
    // added action, so each Act_ member can later be shown, hidden or enabled.
    auto add = [this](const char* name, const char* caption, std::function<void()> run) {
        return &ActionList1->Add(
            {.name = name, .caption = caption, .on_execute = [run](ui::Action&) { run(); }});
    };
    // NewStay's argument is the visit kind of the new stay: 0, 1 and 2 pair with the captions of
    // these three commands.
    Act_Add = add("Act_Add", "入院登记", [this] { NewStay(0); });
    Act_OutObservation = add("Act_OutObservation", "门诊留观", [this] { NewStay(1); });
    Act_InObservation = add("Act_InObservation", "住院留观", [this] { NewStay(2); });
    Act_Booking = add("Act_Booking", "预约", [this] { NewBooking(); });
    Act_AcceptInpatient = add("Act_AcceptInpatient", "接受为住院病人",
                              [this] { Accept(StayAction::AcceptInpatient); });
    Act_AcceptOutObservation = add("Act_AcceptOutObservation", "接受为门诊留观",
                                   [this] { Accept(StayAction::AcceptOutpatientObservation); });
    Act_AcceptInObservation = add("Act_AcceptInObservation", "接受为住院留观",
                                  [this] { Accept(StayAction::AcceptInpatientObservation); });
    Act_Edit = add("Act_Edit", "修改", [this] { EditStay(); });
    Act_Browse = add("Act_Browse", "查阅", [this] { BrowseStay(); });
    Act_Cancel = add("Act_Cancel", "取消入院", [this] { CancelAdmission(); });
    Act_OutToInpatient = add("Act_OutToInpatient", "门诊留观转住院",
                             [this] { Convert(StayAction::OutpatientObservationToInpatient); });
    Act_InToInpatient = add("Act_InToInpatient", "住院留管转住院",
                            [this] { Convert(StayAction::InpatientObservationToInpatient); });
    Act_BackToOut = add("Act_BackToOut", "撤为门诊留观",
                        [this] { ConvertBack(StayAction::BackToOutpatientObservation); });
    Act_BackToIn = add("Act_BackToIn", "撤为住院留观",
                       [this] { ConvertBack(StayAction::BackToInpatientObservation); });
    // SetLeft writes the given value into the stay's VAE44: 6 for leaving and 4 for undoing it.
    Act_Leave = add("Act_Leave", "离院", [this] { SetLeft(6); });
    Act_CancelLeave = add("Act_CancelLeave", "取消离院", [this] { SetLeft(4); });
    Act_Overdue = add("Act_Overdue", "标记欠费", [this] { MarkOverdue(); });
    Act_Deposit = add("Act_Deposit", "预交款收取", [this] { TakeDeposit(); });
    Act_AlarmValue = add("Act_AlarmValue", "调整报警值", [this] { AdjustAlarmValue(); });
    Act_Filter = add("Act_Filter", "过滤", [this] { OpenConditions(); });
    Act_Parameters = add("Act_Parameters", "参数设置", [this] { OpenParameters(); });
    Act_InitNumber = add("Act_InitNumber", "初始化住院号", [this] { InitialiseInpatientNumber(); });
}

void TFrmQMPatient_VAA2::CreateBars() {
    BarManager1 = &Create<ui::BarManager>("BarManager1");
    ui::BarManager& bars = *BarManager1;
    // button adds a bar button from a full definition; with adds one that takes its caption and
    // handling from an action.
    auto button = [&bars](ui::BarItemDef def) { return &bars.Add<ui::BarButton>(def); };
    auto with = [&button](const char* name, ui::Action* action) {
        return button({.name = name, .action = action});
    };
    ui::BarButton* add = with("btn_Add", Act_Add);
    ui::BarSubItem& observation =
        bars.Add<ui::BarSubItem>({.name = "sub_Observation",
                                  .caption = "留观登记",
                                  .items = {with("btn_OutObservation", Act_OutObservation),
                                            with("btn_InObservation", Act_InObservation)}});
    ui::BarButton* booking = with("btn_Booking", Act_Booking);
    sub_Accept = &bars.Add<ui::BarSubItem>(
        {.name = "sub_Accept",
         .caption = "接受",
         .items = {with("btn_AcceptInpatient", Act_AcceptInpatient),
                   with("btn_AcceptOutObservation", Act_AcceptOutObservation),
                   with("btn_AcceptInObservation", Act_AcceptInObservation)}});
    ui::BarButton* edit = with("btn_Edit", Act_Edit);
    ui::BarButton* browse = with("btn_Browse", Act_Browse);
    ui::BarButton* cancel = with("btn_Cancel", Act_Cancel);
    ui::BarButton* leave = with("btn_Leave", Act_Leave);
    ui::BarButton* cancel_leave = with("btn_CancelLeave", Act_CancelLeave);
    ui::BarButton* overdue =
        button({.name = "btn_Overdue", .caption = "标记", .action = Act_Overdue});
    ui::BarButton* deposit = with("btn_Deposit", Act_Deposit);
    ui::BarButton* alarm = with("btn_AlarmValue", Act_AlarmValue);
    ui::BarButton* filter = with("btn_Filter", Act_Filter);
    // The medical-record front page of the focused stay.
    ui::BarButton* front_page =
        button({.name = "btn_FrontPage", .caption = "首页编辑", .on_click = [this](ui::BarItem&) {
                    // Does nothing without a focused stay or when no front-page window is
                    // installed; unlike the other links, it gives no warning.
                    const AdmissionWindowLinks& links = AdmissionLinks();
                    if (current_admission_ > 0 && links.OpenFrontPage)
                        links.OpenFrontPage(current_admission_);
                }});
    btn_Refresh = button({.name = "btn_Refresh",
                          .caption = "刷新",
                          .shortcut = "F5",
                          .on_click = [this](ui::BarItem&) { Reload(); }});
    btn_MemberCard =
        button({.name = "btn_MemberCard", .caption = "会员卡", .on_click = [this](ui::BarItem&) {
                    FindByMemberCard();
                }});
    ui::BarSubItem& card = bars.Add<ui::BarSubItem>(
        {.name = "sub_Card", .caption = "刷卡", .items = {btn_MemberCard}});
    edt_Search = &bars.Add<ui::BarEdit>({.name = "edt_Search",
                                         .caption = "快速检索",
                                         .hint = "请输入住院号、姓名、拼音码以及五笔码"});
    // Return in the search box clicks btn_Search, so Enter and the button both run QuickSearch.
    edt_Search->OnKeyDown = [this](ui::BarEdit&, ui::Key& key, ui::ShiftState) {
        if (key == ui::keys::Return) btn_Search->Click();
    };
    btn_Search =
        button({.name = "btn_Search", .caption = " 快速检索 ", .on_click = [this](ui::BarItem&) {
                    QuickSearch();
                }});
    // report_menu builds preview, print and design buttons whose tag tells the run callback which
    // action was chosen, plus a format button that has no handler.
    auto report_menu = [&](const char* prefix, const char* caption, std::function<void(int)> run,
                           const int tags[3]) {
        std::vector<ui::BarItem*> items;
        static const char* const kCaptions[] = {"预览报表", "打印报表", "设计报表"};
        for (int i = 0; i < 3; ++i)
            items.push_back(button(
                {.name = std::string(prefix) + std::to_string(i),
                 .caption = kCaptions[i],
                 .tag = tags[i],
                 .on_click = [run](ui::BarItem& item) { run(static_cast<int>(item.Tag())); }}));
        items.push_back(button({.name = std::string(prefix) + "Format", .caption = "报表格式"}));
        return &bars.Add<ui::BarSubItem>(
            {.name = std::string("sub_") + prefix, .caption = caption, .items = items});
    };
    // The two printers read tags differently: PrintFrontSheet takes 0 as preview and 1 as print,
    // while PrintPatientList takes 0 as print and 1 as preview. The list's tags are therefore
    // swapped so that captions and actions match; design is 2 for both.
    static const int kFrontTags[3] = {0, 1, 2};
    static const int kListTags[3] = {1, 0, 2};
    ui::BarSubItem* front = report_menu(
        "FrontSheet", "入院首页", [this](int tag) { PrintFrontSheet(tag); }, kFrontTags);
    ui::BarSubItem* list = report_menu(
        "PatientList", "打印清单", [this](int tag) { PrintPatientList(tag); }, kListTags);
    btn_Close = button(
        {.name = "btn_Close", .caption = "关闭", .on_click = [this](ui::BarItem&) { Close(); }});
    // The order of this list is the order of the items on the tool bar.
    bars.AddBar("Bar1", "工具栏",
                {add,   &observation, booking,    sub_Accept, edit,  browse,     cancel,
                 leave, cancel_leave, overdue,    deposit,    alarm, filter,     btn_Refresh,
                 &card, edt_Search,   btn_Search, front,      list,  front_page, btn_Close});
}

void TFrmQMPatient_VAA2::CreateMenus() {
    mm_Main = &Create<ui::MainMenu>("mm_Main");
    ui::MenuItem& menu = mm_Main->Add({.name = "mi_Menu", .caption = "菜单"});
    // Items given only an action take their caption from it. The popup menu copies this submenu
    // later, so it must be complete first.
    mi_Edit = &menu.Add(
        {.name = "mi_Edit",
         .caption = "编辑",
         .items = {{.name = "mi_Add", .caption = "病人入院登记", .action = Act_Add},
                   {.name = "mi_OutObservation", .action = Act_OutObservation},
                   {.name = "mi_InObservation", .action = Act_InObservation},
                   {.name = "mi_Booking", .caption = "预约入院登记", .action = Act_Booking},
                   {.name = "mi_AcceptInpatient", .action = Act_AcceptInpatient},
                   {.name = "mi_AcceptOutObservation", .action = Act_AcceptOutObservation},
                   {.name = "mi_AcceptInObservation", .action = Act_AcceptInObservation},
                   {.caption = "-"},
                   {.name = "mi_Edit1", .caption = "修改登记", .action = Act_Edit},
                   {.name = "mi_Browse", .caption = "查阅登记", .action = Act_Browse},
                   {.name = "mi_Cancel", .caption = "取消登记", .action = Act_Cancel},
                   {.caption = "-"},
                   {.name = "mi_OutToInpatient", .action = Act_OutToInpatient},
                   {.name = "mi_InToInpatient", .action = Act_InToInpatient},
                   {.name = "mi_BackToOut", .action = Act_BackToOut},
                   {.name = "mi_BackToIn", .action = Act_BackToIn},
                   {.caption = "-"},
                   {.name = "mi_Leave", .action = Act_Leave},
                   {.name = "mi_CancelLeave", .action = Act_CancelLeave},
                   {.name = "mi_Overdue", .action = Act_Overdue},
                   {.name = "mi_Deposit", .action = Act_Deposit},
                   {.name = "mi_AlarmValue", .action = Act_AlarmValue}}});
    menu.Add({.name = "mi_Parameters", .action = Act_Parameters});
    menu.Add({.name = "mi_InitNumber", .action = Act_InitNumber});
    // The menu closes through btn_Close, so the menu item and the button close the window the same
    // way.
    menu.Add({.name = "mi_Close", .caption = "关闭", .on_click = [this](ui::MenuItem&) {
                  btn_Close->Click();
              }});
    SetMenu(mm_Main);
    pm_InHos = &Create<ui::PopupMenu>("pm_InHos");
    // The grid's popup receives a copy of the edit commands, then a separator, then the grid
    // layout entries for tv_InHos.
    pm_InHos->Items().CopyItemsFrom(*mi_Edit);
    pm_InHos->Items().Add({.caption = "-"});
    AddGridLayoutItems(pm_InHos->Items(), "mi_Grid", *tv_InHos, "设置表格");
    cg_InHos->SetPopupMenu(pm_InHos);
}

// ---- New stays and bookings

void TFrmQMPatient_VAA2::NewStay(int32_t visit_kind) {
    // The page switch is requested before the checks, so it stays pending even when the number
    // parameters or the missing wards stop the command.
    pending_page_ = kPageRegistered;
    page_switch_pending_ = true;
    // Parameters 109 and 110 are loaded one after the other into the same table. The first value
    // is kept as text before the second load replaces it.
    kbm_Parameters.Close();
    CoreDM().LoadUserParameters(kbm_Parameters, kParameterProduct, ProgramNo(), 109);
    const std::string length = CurrentText(kbm_Parameters, "Value");
    CoreDM().LoadUserParameters(kbm_Parameters, kParameterProduct, ProgramNo(), 110);
    const std::string prefix(Trim(CurrentText(kbm_Parameters, "Value")));
    // A new stay needs either a non-blank length or a prefix that is a nonzero integer. Example: a
    // blank length with prefix "0" or "A" stops with a message, while prefix "5" passes.
    if (Trim(length).empty() && (!IsInteger(prefix) || IntegerOfText(prefix) == 0)) {
        MsgBox("请设置住院号参数。", "提示", ui::mb::IconInformation);
        return;
    }
    // Nothing opens without a ward row; the new stay gets the ward focused in the tree.
    if (!HasRecords(kbm_Ward)) return;
    current_ward_ = WardOfTreeRow();
    // admission_id -1 opens the window for a new stay. Status is 1 here and 0 for a booking, which
    // otherwise opens the same way.
    OpenAdmissionWindow({.mode = "Append",
                         .admission_id = -1,
                         .ward_id = current_ward_,
                         .visit_kind = visit_kind,
                         .status = 1});
}

void TFrmQMPatient_VAA2::NewBooking() {
    if (!HasRecords(kbm_Ward)) return;
    // Unlike NewStay, the ward check comes before the page switch is requested, and no number
    // parameters are checked.
    pending_page_ = kPageBookings;
    page_switch_pending_ = true;
    current_ward_ = WardOfTreeRow();
    OpenAdmissionWindow({.mode = "Append",
                         .admission_id = -1,
                         .ward_id = current_ward_,
                         .visit_kind = 0,
                         .status = 0});
}

void TFrmQMPatient_VAA2::EditStay() {
    // Act_Edit's visibility is checked as well, so a caller other than the action is refused while
    // the command is hidden.
    if (!Act_Edit->Visible() || !HasRecords(kbm_Ward) || !HasRecords(kbm_InHosInfo)) return;
    current_ward_ = WardOfTreeRow();
    OpenAdmissionWindow({.mode = "Modify",
                         .admission_id = CurrentInteger(kbm_InHosInfo, "VAE01"),
                         .ward_id = current_ward_,
                         .visit_kind = CurrentInteger(kbm_InHosInfo, "VAE04"),
                         .status = CurrentInteger(kbm_InHosInfo, "VAE44")});
}

void TFrmQMPatient_VAA2::BrowseStay() {
    // Browsing needs only a focused stay. It passes no ward or visit kind and opens the window
    // read-only.
    if (!HasRecords(kbm_InHosInfo)) return;
    OpenAdmissionWindow({.mode = "Modify",
                         .admission_id = CurrentInteger(kbm_InHosInfo, "VAE01"),
                         .status = 0,
                         .browse_only = true});
}

// ---- Status changes

// Runs the status statement on the focused stay and tells the desk how it went, in the texts of
// the command; a refusal of the database leaves the stay as it was.
void TFrmQMPatient_VAA2::RunStatus(StayAction action, const char* done, const char* failed) {
    // The database's message is dropped; the desk sees only the command's failure text.
    try {
        RunStatement(kStatusStatement, {{"VAA01", Variant(CurrentInteger(kbm_InHosInfo, "VAA01"))},
                                        {"VAE01", Variant(CurrentInteger(kbm_InHosInfo, "VAE01"))},
                                        {"AType", Variant(static_cast<int32_t>(action))}});
    } catch (const Abort&) {
        throw;
    } catch (const std::exception&) {
        MsgBox(failed, "提示", ui::mb::IconError);
        return;
    }
    MsgBox(done, "提示", ui::mb::IconInformation);
}

void TFrmQMPatient_VAA2::Accept(StayAction action) {
    // The page switch is requested and the list reloaded even when the status statement was
    // refused.
    if (!HasRecords(kbm_InHosInfo)) return;
    pending_page_ = kPageRegistered;
    page_switch_pending_ = true;
    RunStatus(action, "接受病人成功！", "发生异常, 保存失败!");
    Reload();
}

void TFrmQMPatient_VAA2::Convert(StayAction action) {
    if (!HasRecords(kbm_InHosInfo)) return;
    if (MsgBox("确定将病人" + CurrentText(kbm_InHosInfo, "VAA05") + "转为住院病人吗？", "提示",
               ui::mb::YesNo | ui::mb::IconQuestion) != ui::mr::Yes)
        return;
    RunStatus(action, "操作成功.", "发生异常，操作失败！");
}

void TFrmQMPatient_VAA2::ConvertBack(StayAction action) {
    // Unlike Convert, there is no confirmation, and neither of the two reloads the list.
    if (!HasRecords(kbm_InHosInfo)) return;
    RunStatus(action, "操作成功！", "发生异常，操作失败！");
}

void TFrmQMPatient_VAA2::SetLeft(int32_t status) {
    if (!HasRecords(kbm_InHosInfo)) return;
    // The focused row gets the new VAE44 only after the database accepts it, without a reload.
    // UpdateCommands then recomputes which commands apply.
    if (!RunOrShowRefusal(kLeaveStatement,
                          {{"VAE01", Variant(CurrentInteger(kbm_InHosInfo, "VAE01"))},
                           {"Status", Variant(status)},
                           {"EmpId", Variant(QMUserInfo::Empid())},
                           {"EmpName", Variant(QMUserInfo::EmpName())}}))
        return;
    kbm_InHosInfo.Edit();
    kbm_InHosInfo.FieldByName("VAE44").SetValue(Variant(status));
    kbm_InHosInfo.Post();
    UpdateCommands();
    MsgBox("操作成功！", "提示", ui::mb::IconInformation);
}

// ---- Cancelling an admission

void TFrmQMPatient_VAA2::CancelAdmission() {
    if (!HasRecords(kbm_InHosInfo)) return;
    // Running disables Act_Cancel for the whole cancellation and re-enables it on every exit, so
    // the command can't be started again while one runs.
    struct Running {
        ui::Action* action;
        explicit Running(ui::Action* a) : action(a) { action->SetEnabled(false); }
        ~Running() { action->SetEnabled(true); }
    } running(Act_Cancel);
    // The values are read before any dialog, so the whole cancellation acts on the stay that was
    // focused when it began.
    const int32_t patient = CurrentInteger(kbm_InHosInfo, "VAA01");
    const int32_t stay = CurrentInteger(kbm_InHosInfo, "VAE01");
    const std::string name = CurrentText(kbm_InHosInfo, "VAA05");
    TCoreDM& dm = CoreDM();
    // Refused whenever the in-ward script returns any row for the stay.
    if (dm.SQLHasRows(dm.FormatScript(kInWardScript, {Variant(stay)}))) {
        MsgBox("此病人已经办理入科手续，不能再取消入院！", "提示", ui::mb::IconInformation);
        return;
    }
    std::unique_ptr<Query> account = dm.NewQuery(false);
    dm.RunSQL(account.get(), dm.FormatScript(kAccountScript, {Variant(patient), Variant(stay)}),
              false);
    // With an account row, a positive VBM05 (unsettled charges) refuses, and then a positive VBM04
    // (deposit not refunded) refuses. A stay without an account row passes both checks.
    if (!account->IsEmpty()) {
        if (account->FieldByName("VBM05").AsFloat() > 0) {
            MsgBox("病人[" + name + "]还有费用未结，不能取消入院！", "提示",
                   ui::mb::IconInformation);
            return;
        }
        if (account->FieldByName("VBM04").AsFloat() > 0) {
            MsgBox("病人[" + name + "]还有押金未退，不能取消入院！", "提示",
                   ui::mb::IconInformation);
            return;
        }
    }
    if (MsgBox("确定取消病人" + name + "入院吗？", "提示", ui::mb::YesNo | ui::mb::IconQuestion) !=
        ui::mr::Yes)
        return;
    // The insurance centre's registration goes first: a stay the centre keeps registered is not
    // cancelled here.
    if (!CancelCentreRegistration()) return;
    // Once the database accepts, the row leaves the list and the after-registration statement runs
    // with status 1. A failure of that last statement is not caught here.
    if (!RunOrShowRefusal(kCancelStatement,
                          {{"VAA01", Variant(patient)},
                           {"VAE01", Variant(stay)},
                           {"EmpID", Variant(QMUserInfo::Empid())}},
                          "保存失败."))
        return;
    kbm_InHosInfo.Delete();
    RunStatement(kAfterRegistrationStatement, {{"VAE01", Variant(stay)}, {"Status", Variant(1)}});
}

bool TFrmQMPatient_VAA2::CancelCentreRegistration() {
    constexpr int32_t kStayBusiness = 2;
    constexpr int32_t kCancelledAtCentre = 2;
    // The registration is built in memory from the focused row, the stay id and business kind 2;
    // nothing is stored until Save.
    const int32_t stay_id = CurrentInteger(kbm_InHosInfo, "VAE01");
    TInptRegInfo stay;
    stay.LoadStay(stay_id);
    TIAR1Helper registration;
    MemTable& reg = registration.Table();
    reg.Append();
    CopyMatchingFields(kbm_InHosInfo, reg, false);
    registration.SetVAA07(stay_id);
    registration.SetACF01(kStayBusiness);
    registration.Post();
    // A registration with a blank insurance number, or with IAR32 0, has nothing at the centre to
    // cancel, and the cancellation goes on.
    if (Trim(registration.IAK05()).empty() || registration.IAR32() == 0) return true;

    ComPtr<IQMXMLDocument> document = QmApplication().NewXMLDocument();
    stay.WriteXML(*document);
    registration.WriteXML(*document);
    std::string text;
    CheckHostCall(document->GetXML(text), document.Get());
    TQMSIAdapter& adapter = SIAdapter();
    // kSIFailed raises, and kSICancelled answers false, which stops CancelAdmission. Any other
    // answer sets IAR32 to 2 when needed, saves the registration and answers true.
    const int32_t answer = adapter.Call(kSICancelStay, registration.IAA01(), text);
    if (answer == kSIFailed) throw Error(adapter.ErrorText());
    if (answer == kSICancelled) return false;
    if (registration.IAR32() != kCancelledAtCentre) {
        registration.Edit();
        registration.SetIAR32(kCancelledAtCentre);
        registration.Post();
    }
    registration.Save();
    QmApplication().HostMessageBox("取消医保入院登记成功！", kMbIconInformation);
    return true;
}

// ---- Other commands on the focused stay

void TFrmQMPatient_VAA2::MarkOverdue() {
    if (!HasRecords(kbm_InHosInfo)) return;
    if (MsgBox("确定将住院号为[" + CurrentText(kbm_InHosInfo, "VAA04") + "]的病人标记为欠费吗？",
               "提示", ui::mb::YesNo | ui::mb::IconQuestion) != ui::mr::Yes)
        return;
    std::string memo;
    // A dismissed memo prompt still marks the stay, with an empty memo.
    if (!QmApplication().InputQuery("备注", "请输入备注信息", false, memo)) memo.clear();
    if (!RunOrShowRefusal(kOverdueStatement,
                          {{"VAE01", Variant(CurrentInteger(kbm_InHosInfo, "VAE01"))},
                           {"Memo", Variant(memo)},
                           {"EmpId", Variant(QMUserInfo::Empid())},
                           {"EmpName", Variant(QMUserInfo::EmpName())}}))
        return;
    MsgBox("操作成功.", "提示", ui::mb::IconInformation);
}

void TFrmQMPatient_VAA2::TakeDeposit() {
    if (!HasRecords(kbm_InHosInfo)) return;
    // Receipts printed with no batch of deposit receipts at hand: warned, the bill still opens.
    TCoreDM& dm = CoreDM();
    kbm_Parameters.Close();
    dm.LoadUserParameters(kbm_Parameters, kParameterProduct, ProgramNo(), 104);
    const std::string print(Trim(CurrentText(kbm_Parameters, "Value")));
    // A print parameter that isn't an integer counts as -10, so only a positive integer leads to
    // the warning about missing receipts.
    const int32_t print_mode = IsInteger(print) ? IntegerOfText(print) : -10;
    kbm_Parameters.Close();
    dm.LoadUserParameters(kbm_Parameters, kParameterProduct, ProgramNo(), 100);
    // The batch scope goes into the receipt script together with the fixed value 3 and the user's
    // id. The result lands in the shared queDataSet1, whose emptiness decides the warning.
    const int32_t batch_scope = IntegerOfText(Trim(CurrentText(kbm_Parameters, "Value")));
    dm.RunSQL(&dm.queDataSet1(),
              dm.FormatScript(kReceiptBatchScript,
                              {Variant(3), Variant(QMUserInfo::Empid()), Variant(batch_scope)}),
              false);
    if (dm.queDataSet1().IsEmpty() && print_mode > 0)
        MsgBox("本地没有私有或者共享的预交款票据,请及时领取。", "提示", ui::mb::IconInformation);
    const AdmissionWindowLinks& links = AdmissionLinks();
    if (!links.OpenDepositBill) {
        MsgBox(MissingWindowText("命令(30401)"), "提示", ui::mb::IconWarning);
        return;
    }
    // The bill opens for current_patient_ and current_admission_, which are not read from the
    // focused row here.
    links.OpenDepositBill(current_patient_, current_admission_, "Transfer", 0);
}

void TFrmQMPatient_VAA2::AdjustAlarmValue() {
    const AdmissionWindowLinks& links = AdmissionLinks();
    if (!links.OpenAlarmValue) {
        MsgBox(MissingWindowText("命令(30502)"), "提示", ui::mb::IconWarning);
        return;
    }
    // A recorded change shows at once among the stay's credit changes.
    if (links.OpenAlarmValue(current_patient_, current_admission_) == ui::mr::Ok) {
        shown_admission_ = -1;
        RowChanged();
    }
}

void TFrmQMPatient_VAA2::OpenConditions() {
    const AdmissionWindowLinks& links = AdmissionLinks();
    if (!links.OpenListConditions) {
        MsgBox(MissingWindowText("查询条件设置"), "提示", ui::mb::IconWarning);
        return;
    }
    std::string condition;
    // saved_conditions_ is handed over by reference and keeps the dialog's changes for the next
    // opening. Only OK replaces extra_condition_ and refreshes the list through btn_Refresh.
    if (links.OpenListConditions(saved_conditions_, condition) != ui::mr::Ok) return;
    extra_condition_ = condition;
    btn_Refresh->Click();
}

void TFrmQMPatient_VAA2::OpenParameters() { OpenAdmissionParameters(); }

void TFrmQMPatient_VAA2::InitialiseInpatientNumber() {
    std::string text;
    if (!QmApplication().InputQuery(
            "初始化住院号", "请输入初始值(不包括前缀部分,如从1开始，直接输入数字1)", false, text))
        return;
    const std::string value(Trim(text));
    // Only a nonzero integer is accepted. "", "0" or "1a" warn and change nothing, while "1" is
    // passed to the reset script as 1.
    if (!IsInteger(value) || IntegerOfText(value) == 0) {
        MsgBox("初始化值输入错误，请重新输入！", "提示", ui::mb::IconWarning);
        return;
    }
    try {
        TCoreDM& dm = CoreDM();
        // The reset script runs with the parsed value. Failures other than Abort are shown with
        // the database's message, and no success message follows.
        dm.RunSQL(nullptr, dm.FormatScript(kInitNumberScript, {Variant(IntegerOfText(value))}),
                  true);
    } catch (const Abort&) {
        throw;
    } catch (const std::exception& e) {
        MsgBox("操作失败。" + std::string(e.what()), "提示", ui::mb::IconError);
        return;
    }
    MsgBox("设置成功！", "提示", ui::mb::IconInformation);
}

// ---- Printing

void TFrmQMPatient_VAA2::PrintFrontSheet(int tag) {
    // The format and the focused stay are checked before the print package is touched. Reset
    // learns whether design was chosen, and a false answer from it ends the command quietly.
    if (front_sheet_format_ <= 0) throw Error("报表格式为空或不存在，请选择正确的报表格式.");
    if (!HasRecords(kbm_InHosInfo)) throw Error("没有选择要打印的信息.");
    TPrintPackage& printer = PrintPackage();
    if (!printer.Reset(tag == 2)) return;
    printer.SetVar("VAE01", std::to_string(CurrentInteger(kbm_InHosInfo, "VAE01")));
    if (!printer.LoadData(kFrontSheetData)) throw Error("加载报表数据集失败.");
    // Tag 0 previews, and raises the print object's last error when the preview fails; tag 1
    // prints, and any other tag designs.
    if (tag == 0) {
        if (!printer.Preview(front_sheet_format_, 1, true))
            throw Error(LastErrorOf(printer.PrintObject()));
    } else if (tag == 1) {
        printer.PrintOut(front_sheet_format_, 1, 1);
    } else {
        printer.Design(front_sheet_format_, true);
    }
}

void TFrmQMPatient_VAA2::PrintPatientList(int tag) {
    if (patient_list_format_ <= 0) throw Error("报表格式为空或不存在，请选择正确的报表格式.");
    if (!HasRecords(kbm_InHosInfo)) throw Error("没有选择要打印的信息.");
    TPrintPackage& printer = PrintPackage();
    if (!printer.Reset(tag == 2)) return;
    // The list covers the focused patient from the stay's VAE11 time to the server's current time,
    // with VAK01 fixed at "0".
    printer.SetVar("VAA01", std::to_string(current_patient_));
    printer.SetVar("VAK01", "0");
    printer.SetVar("BDate", kbm_InHosInfo.FieldByName("VAE11").AsDateTime().DateTimeText());
    printer.SetVar("EDate", CoreDM().ServerNow().DateTimeText());
    if (!printer.LoadData(kPatientListData)) throw Error("加载报表数据集失败.");
    // For this report, tag 0 prints, 1 previews and any other tag designs.
    if (tag == 0)
        printer.PrintOut(patient_list_format_, 0, 1);
    else if (tag == 1)
        printer.Preview(patient_list_format_, 1, true);
    else
        printer.Design(patient_list_format_, true);
}

}  // namespace qm
