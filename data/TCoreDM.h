#pragma once
// The module's one data module: the connection to the hospital database and the read-only
// second connection, the standard way of running a statement (routing, tracing, error log,
// rollback), result sets loaded into memory tables, scripts by number, server time, ages,
// per-user parameters and the switching off of table events around bulk changes.
//
// Statements marked "--UseSlave" anywhere in their text run on the second connection; every
// other statement of a query on either connection runs on the main one. A query's own
// connection is put back after every run, also when it fails.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "api/connection.h"
#include "frame/TQmApplication.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/memtable/memtable.h"
#include "platform/text/datetime.h"
#include "platform/text/variant.h"
#include "platform/toolkit/component.h"
#include "platform/toolkit/font.h"
#include "platform/toolkit/image_list.h"
#include "platform/toolkit/style.h"

namespace qm {

// Handlers of a memory table kept while its events are suspended.
struct TDBSaveEvent {
    MemTable* Table = nullptr;
    MemTable::Event AfterScroll, BeforeScroll, AfterPost, BeforePost;
};

// Fire flags of ResumeTableEvents: each set bit calls that handler once.
inline constexpr int kFireAfterScroll = 1;
inline constexpr int kFireBeforeScroll = 2;
inline constexpr int kFireAfterPost = 4;
inline constexpr int kFireBeforePost = 8;
inline constexpr int kFireAfterDelete = 16;
inline constexpr int kFireBeforeDelete = 32;

// Called by OpenSQLToTable between the result's structure and its rows, so that a window can
// add calculated fields or change loaded ones.
using CreateFieldsHandler = std::function<void(MemTable&)>;

// The host icons of the shared image lists, by index.
inline constexpr int32_t kImageListIcons[] = {
    1116, 1100, 1101, 1102, 1105, 1106, 1115, 1113, 1107, 1108, 1109, 1110, 1112, 1013, 1118, 1117,
    1128, 1129, 1131, 1130, 1119, 1103, 1122, 1123, 1125, 1126, 1132, 1137, 1104, 1127, 1140};

// The text that sends a statement to the second connection.
inline constexpr const char* kUseSlaveMark = "--UseSlave";

class TCoreDM {
public:
    // Creates the data module over the wrapper: the main connection (not yet configured) and,
    // when the host library is 3.0 or newer and hands out one, the second connection.
    explicit TCoreDM(TQmApplication& app);
    ~TCoreDM();
    TCoreDM(const TCoreDM&) = delete;
    TCoreDM& operator=(const TCoreDM&) = delete;

    // --- Connections ---

    // The package's set-up from the host: connection mode 1 shares the host's connection
    // object (no trace handlers on it); otherwise the host's connection text with the command
    // time-out of the host setting ".TimeOut" (30 when absent or not a number), running the
    // embedded database's procedures of the host's connection object. The standing queries get
    // the connection's time-out. Raises when the host's shared object is not a connection.
    void ConfigureConnection();
    // Drops a shared connection object of the host (at the package's release); the module's
    // own connection stays.
    void DetachConnection();
    Connection& ADOConnection1() const { return *main_; }
    // The read-only connection; the main one when the host offers none.
    Connection& SlaveConnection() const { return slave_ ? *slave_ : *main_; }
    bool SharesHostConnection() const { return static_cast<bool>(shared_main_); }
    // Standing scratch queries on the main connection.
    Query& queDataSet1() { return *que_data_set1_; }
    Query& queDataSet2() { return *que_data_set2_; }
    Query& queCommand() { return *que_command_; }

    // --- Statements ---

    // A query on the main connection with its command time-out; the caller owns it.
    std::unique_ptr<Query> NewQuery(bool param_check);
    // The standard run: route, log the debug script first when asked, open (Open) or execute;
    // on failure log "回滚事物" with the debug script and roll back what is open, when asked,
    // then raise the failure again. The query's connection and execute option are restored.
    void ExecuteQuery(Query& query, bool open, int log_level, const std::string& remark,
                      bool log_before, bool rollback_on_error);
    // Sets the query's text to the formatted script; mode 1 opens, mode 2 executes (standard
    // run, level 0, logged first, rolled back on failure), any other mode only sets the text.
    void RunScript(Query& query, int32_t script_no, const std::vector<Variant>& args, int mode);
    // With a query: new text, routed, logged (level 0), executed or opened, never rolled back.
    // Without one: a temporary query executes the text with the standard run.
    void RunSQL(Query* query, const std::string& text, bool is_execute);
    // Loads the rows of `text` into the table. Recreate: the table takes the result's fields
    // (writable unless keep_read_only) and rows; with `on_create_fields` and without
    // keep_read_only the handler runs between fields and rows. Otherwise the rows are appended
    // to the table's own fields by column name, values that do not fit left empty.
    void OpenSQLToTable(MemTable& table, const std::string& text, bool keep_read_only,
                        bool recreate, const CreateFieldsHandler& on_create_fields = {});
    void OpenScriptToTable(MemTable& table, const std::vector<Variant>& args, int32_t script_no,
                           bool keep_read_only, bool recreate,
                           const CreateFieldsHandler& on_create_fields = {});
    // Whether the statement returns a row.
    bool SQLHasRows(const std::string& text);
    // The integer of the field (the first column when the name is empty) in the first row; 0
    // without rows. Raises "字段名称 %s 不存在." for a field the result lacks.
    int32_t QueryInteger(const std::string& text, const std::string& field_name);
    // The field of the first row as text, or of every row joined by `separator` (a line break
    // when empty) with none after the last; empty without rows. Missing field as above.
    std::string QueryString(const std::string& text, const std::string& field_name, bool all_rows,
                            const std::string& separator = {});
    std::string QueryScriptString(int32_t script_no, const std::vector<Variant>& args,
                                  const std::string& field_name, bool all_rows);
    // Ends any open transaction of the main connection ("IF @@TRANCOUNT>0 ROLLBACK TRAN");
    // nothing when it is closed.
    void RollbackPending();
    // WriteLog(level, "CoreDm", "执行详情", debug script + "\r\n备注:" + remark).
    void LogQuery(Query& query, int log_level, const std::string& remark);

    // The wrapper's script text and formatted script.
    std::string GetScript(int32_t script_no);
    std::string FormatScript(int32_t script_no, const std::vector<Variant>& args);
    // The host's ID service.
    int32_t NewTableID(const std::string& table_code, const std::string& column_name,
                       int32_t extra = 0);

    // --- Time and age ---

    // The server's clock ("SELECT getdate()").
    DateTime ServerNow();
    // "Y", "M", "W", "D" that many years, months, weeks or days before the server's date
    // (midnight); "H", "N" hours or minutes before the server's time; any other unit the
    // workstation's current time.
    DateTime ServerDateBefore(int count, const std::string& unit_letter);
    // Age on the workstation's date (see CalcAgeAsOf).
    void CalcAge(DateTime birth_date, int mode, int& age, std::string& age_unit);
    // The workstation's clock; replaced in tests.
    void SetClock(std::function<DateTime()> now) { now_ = std::move(now); }
    DateTime WorkstationNow() const { return now_(); }

    // --- Table events ---

    // Saves and clears the table's AfterScroll, BeforeScroll, AfterPost and BeforePost
    // handlers; a second call keeps the handlers saved first.
    void SuspendTableEvents(MemTable& table);
    // Puts the saved handlers back and fires those named by `fire_flags` (kFire*); nothing
    // for a table that is not suspended.
    void ResumeTableEvents(MemTable& table, int fire_flags);
    const std::vector<std::unique_ptr<TDBSaveEvent>>& SaveEvents() const { return save_events_; }

    // --- User parameters ---

    // Script 1052 with [current user, product, program, parameter number] into the table.
    void LoadUserParameters(MemTable& table, int32_t product_no, int32_t program_no,
                            int32_t param_no);
    // Script 2094 with [user, product, program, scope]; scope 1 with user 0 is the current user.
    void LoadUserParametersEx(MemTable& table, int32_t product_no, int32_t program_no,
                              int32_t scope, int32_t user_id);
    // Stores one parameter with SavedOneUserParameters: for the workstation (scope 2), the
    // given user (scope 3) or the current user (other scopes); the description defaults to
    // the name.
    void SaveUserParameter(int32_t product_no, int32_t program_no, int32_t param_no, int32_t scope,
                           int32_t user_id, const std::string& name, const std::string& value,
                           const std::string& description);

    // --- Formats ---

    // Logs the module's format settings before and after the editors take them.
    void ApplyFormatSettings();
    // The format settings, one "key=value" per line.
    std::string FormatSettingsReport() const;

    // --- Shared visual resources (components of the data module, found by name) ---

    ui::Component& Components() { return *components_; }
    ui::StyleRepository& cxStyle() { return *cx_style_; }
    // S_Content, S_ContentEven ... S_MustInput, S_MoneyBackground; raises when absent.
    ui::Style& StyleByName(std::string_view name) const;
    // The grid style sheets "GridTableVS" and "GridBandedTableVS".
    const ui::GridStyles& GridTableVS() const;
    const ui::GridStyles& GridBandedTableVS() const;
    ui::LookAndFeelController& cxLookAndFeel() { return *cx_look_and_feel_; }
    ui::HintStyleController& cxHintStyle() { return *cx_hint_style_; }
    // The default style of the module's editors (the editors' default controller while the
    // data module exists): focused editors get a thick teal border.
    ui::EditStyleController& cxtEditStyle() { return *cxt_edit_style_; }
    // Follows the application's look; each change recolours S_Group with the look's group
    // colours.
    ui::LookAndFeel& LookAndFeel() { return *look_and_feel_; }
    // The shared 16 and 24 pixel images: the host's icons "I" + number (kImageListIcons), a
    // blank where the host has no such icon so that the indexes never shift.
    ui::ImageList& ImgList_16() { return *img_list_16_; }
    ui::ImageList& ImgList_24() { return *img_list_24_; }
    // Fills both lists from the host's resource module when ImgList_16 is empty.
    void FillImageLists();
    // The font of the module's editors (cxtEditStyle's normal style).
    ui::Font EditFont() const { return cxt_edit_style_->Style.GetFont(); }

    // The host font (name, size, style code: 1 italic, 2 bold, 3 both) when use_font is set,
    // else the system font, for the normal, disabled, focused and hot editor styles; the hint
    // text and caption take the same font, the caption bold and at most 16 points.
    void ApplyEditFonts(bool use_font, const std::string& font_name, const ui::Font& system_font,
                        int32_t style, int32_t size);
    // The hint font from the host, the application's look by the host's style index (0 flat,
    // 1 Office 2003, 2 standard with the native theme, 3 ultra-flat; others leave it), the
    // Office colour scheme from the host configuration, and the buttons of focused editors
    // (0 flat, 1 Office 2003, 2 default, 3 ultra-flat; others leave them).
    void ApplyButtonStyle(int32_t style_index);

    TQmApplication& App() const { return app_; }

private:
    void CreateVisualResources();

    // Switches a query on either connection to the one its text asks for; answers the
    // connection to put back.
    Connection* Route(Query& query);
    void EnsureOpen(Connection& connection);
    void BorrowProcedures();
    void AttachTraceHandlers();
    void OnConnectionError(const DbError& error);
    void StandardRun(Query& query, int log_level, const std::string& remark, bool log_before,
                     bool rollback_on_error, const std::function<void()>& run);
    void SetStandingQueries();

    TQmApplication& app_;
    std::unique_ptr<Connection> own_connection_;
    ComPtr<IQMConnection> shared_main_;
    ComPtr<IQMConnection> slave_object_;
    Connection* main_ = nullptr;
    Connection* slave_ = nullptr;  // null: the main connection
    std::unique_ptr<Query> que_data_set1_, que_data_set2_, que_command_;
    std::vector<std::unique_ptr<TDBSaveEvent>> save_events_;
    std::function<DateTime()> now_;
    std::unique_ptr<ui::Component> components_;
    ui::StyleRepository* cx_style_ = nullptr;
    ui::LookAndFeelController* cx_look_and_feel_ = nullptr;
    ui::HintStyleController* cx_hint_style_ = nullptr;
    ui::ImageList* img_list_16_ = nullptr;
    ui::ImageList* img_list_24_ = nullptr;
    ui::EditStyleController* cxt_edit_style_ = nullptr;
    std::unique_ptr<ui::LookAndFeel> look_and_feel_;
};

// The colour of the border of focused editors (teal).
inline constexpr ui::Color kFocusedEditBorderColor = 0x808000;

// The single instance: created by the lifecycle handler at stage 0, freed at stage 1.
// Raises Error when it does not exist.
TCoreDM& CoreDM();
bool CoreDMExists();
// The lifecycle handler of CoreDM, registered with the wrapper at library load.
void CoreDMLifecycle(int stage);

}  // namespace qm
