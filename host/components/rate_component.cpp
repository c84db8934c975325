/*
 * Three objects share RateService. InvoiceObject (IQMInvoice_SJ and IQMInvoice_PJ) checks invoice
 * requests and uses receipt numbers. RateComponent (QM.Rate) answers numbered functions on receipt
 * batches, numbers and passwords, and CheckUserObject checks login or business passwords. Receipt
 * numbers go through a ReceiptStore made anew for each call over the host context, keyed by the
 * current user and a receipt kind. Accepted invoice requests and reprints go to
 * RateService::Record, which writes the request to a numbered file in the work folder, logs it and
 * adds it to the journal.
 */
#include "host/components/rate_component.h"

#include <filesystem>
#include <fstream>
#include <pugixml.hpp>

#include "api/components.h"
#include "host/components/receipt_store.h"
#include "host/services/host_object.h"
#include "host/services/request_values.h"
#include "host/db/secret_hash.h"
#include "host/services/service_db.h"
#include "platform/text/error.h"
#include "platform/text/strings.h"

namespace qm::host {
namespace {

// Gives an empty string when Root, Config or the named element is missing.
std::string ConfigValue(const pugi::xml_document& doc, const char* name) {
    return doc.child("Root").child("Config").child(name).text().as_string();
}

class InvoiceObject : public HostObject<IQMInvoice> {
public:
    InvoiceObject(std::shared_ptr<RateService> service, std::string name)
        : HostObject(name), service_(std::move(service)), name_(std::move(name)) {}

    // The first argument is ignored. A refusal answers 3 with its reason, success answers 1, and
    // an exception leaves 0.
    Status Run(int32_t, int32_t kind, int32_t command, const std::string& xml,
               int32_t& result) override {
        result = 0;
        return RunGuarded([&] {
            std::string refusal = Perform(kind, command, xml);
            if (!refusal.empty()) {
                SetLastError(refusal);
                result = 3;
                return;
            }
            result = 1;
        });
    }

private:
    // Empty when done, else the reason of the refusal.
    std::string Perform(int32_t kind, int32_t command, const std::string& xml) {
        pugi::xml_document doc;
        pugi::xml_parse_result parsed = doc.load_string(xml.c_str());
        // When parsing failed, the refusal carries the parser's description; otherwise it names
        // the missing Root/Config.
        if (!parsed || !doc.child("Root").child("Config"))
            return std::string("票据请求格式错误: ") +
                   (parsed ? "缺少 Root/Config" : parsed.description());
        HostContext& ctx = service_->Context();
        ReceiptStore store(ctx);
        const int32_t user = ctx.User.UserId;
        const std::string bill_no = ConfigValue(doc, "BillNO");
        switch (command) {
            // Uses BillNO as the receipt number for entry VBL01. A refusal from the store returns
            // before the request is recorded.
            case kInvoicePrintCollection: {
                std::string refusal =
                    store.Use(user, kind, bill_no, "收款",
                              doc.child("Root").child("Config").child("VBL01").text().as_int(),
                              ConfigValue(doc, "VAI04"));
                if (!refusal.empty()) return refusal;
                break;
            }
            // A refund is accepted and recorded without touching the store.
            case kInvoicePrintRefund:
                break;
            case kInvoicePreviewDesign: {
                std::string mode = ConfigValue(doc, "PrintMode");
                // PrintMode must be exactly "1" or "2". A ReportFormID of 0, or a missing one
                // (as_int gives 0), skips the format check.
                if (mode != "1" && mode != "2") return "预览或设计的打印模式[" + mode + "]无效.";
                int32_t form =
                    doc.child("Root").child("Config").child("ReportFormID").text().as_int();
                if (form != 0 && ServiceDb(ctx)
                                     .Select("SELECT 1 FROM Core_ReportFormats WHERE ID = :I",
                                             {{"I", Variant(form)}})
                                     .rows.empty())
                    return "报表格式[" + std::to_string(form) + "]不存在.";
                break;
            }
            // Cancelling a number returns the store's answer at once, so it is never recorded and
            // no file is written.
            case kInvoiceCancelNumber:
                return store.Use(user, kind, bill_no, "作废", 0, {});
            default:
                return "不支持的票据操作[" + std::to_string(command) + "].";
        }
        // The request XML is kept as sent, and Record fills in File.
        service_->Record({name_, command, kind, xml, {}});
        return {};
    }

    std::shared_ptr<RateService> service_;
    std::string name_;
};

class RateComponent : public HostComponent {
public:
    explicit RateComponent(std::shared_ptr<RateService> service)
        : HostComponent("QM.Rate"), service_(std::move(service)) {}

    Status Execute(int32_t function, int32_t param, std::string& text, int32_t& result) override {
        result = 0;
        return RunGuarded([&] { result = Call(function, param, text); });
    }

private:
    int32_t Call(int32_t function, int32_t param, std::string& text) {
        HostContext& ctx = service_->Context();
        ReceiptStore store(ctx);
        const int32_t user = ctx.User.UserId;
        // A param of 0 or less falls back to kDepositReceipts.
        const int32_t kind = param > 0 ? param : kDepositReceipts;
        switch (function) {
            case kRateReprint:
                return Reprint(store, user, text);
            case kRateChooseBatch:
                // Here the kind comes from AAK01 in the request text, not from param.
                return ChooseBatch(store, user, RequestInteger(text, "AAK01"));
            case kRateCurrentNumber:
                // The current number is handed back in text; the result is 0 when there is none.
                text = store.CurrentNumber(user, kind);
                return text.empty() ? 0 : 1;
            case kRateCheckNumber: {
                std::string refusal = store.Check(user, kind, text);
                // Checks text as a receipt number and answers 1, or 3 with the store's reason.
                return refusal.empty() ? 1 : Refuse(refusal);
            }
            case kRateNamedValue:
                if (SameText(text, "GetCurBillId")) {
                    std::optional<ReceiptBatch> batch = store.CurrentBatch(user, kind);
                    text = std::to_string(batch ? batch->Id : 0);
                } else if (SameText(text, "GetBillApply")) {
                    text = service_->Settings().BillApply;
                } else {
                    return Refuse("组件QM.Rate没有取值[" + text + "].");
                }
                return 1;
            case kRateVerifyPassword:
                return VerifyPassword();
            default:
                return Refuse("组件QM.Rate不支持功能[" + std::to_string(function) + "].");
        }
    }

    // A reprint takes the user's current receipt number for the entry: recorded as "重打", the
    // entry's receipt number replaced and its print count raised. The module does not read
    // the result, so a refusal fails the call with its reason.
    int32_t Reprint(ReceiptStore& store, int32_t user, const std::string& text) {
        // The entry must be positive, and AType chooses the kind, with the same fallback as param.
        // Failures throw Error, so the call fails outright.
        const int32_t entry = RequestInteger(text, "VBL01");
        if (entry <= 0) throw Error("补打票据缺少VBL01.");
        const int32_t requested = RequestInteger(text, "AType");
        const int32_t kind = requested > 0 ? requested : kDepositReceipts;
        const std::string number = store.CurrentNumber(user, kind);
        if (number.empty()) throw Error("没有可用的票据，请先领用票据再补打。");
        const std::string refusal = store.Use(user, kind, number, "重打", entry, {});
        if (!refusal.empty()) throw Error(refusal);
        // Recorded with the request text as sent.
        service_->Record({"QM.Rate", kRateReprint, kind, text, {}});
        return 1;
    }

    int32_t Refuse(const std::string& reason) {
        SetLastError(reason);
        return 3;
    }

    HostDialogs& Dialogs() {
        HostContext& ctx = service_->Context();
        // A host without Dialogs cannot show boxes, so those functions fail with this error.
        if (!ctx.Dialogs) throw Error("宿主窗口不可用.");
        return *ctx.Dialogs;
    }

    void Tell(const std::string& text, int32_t style) {
        IQMMsgInfo info;
        info.Style = style;
        info.Caption = "提示";
        info.Message = text;
        Dialogs().MessageBox(info);
    }

    // One batch is made current without asking. With several, the prompt lists each as
    // id(next-last), and the typed default is the current batch, or else the first one. Cancelling
    // gives 2. The typed text is read through RequestInteger as "Id=" + typed, so "17" becomes 17.
    // A batch the store will not make current shows a message and gives 0.
    int32_t ChooseBatch(ReceiptStore& store, int32_t user, int32_t kind) {
        std::vector<ReceiptBatch> batches = store.OpenBatches(user, kind);
        if (batches.empty()) {
            Tell("没有可用的票据批次，请先领用票据。", kMbIconError);
            return 0;
        }
        int32_t chosen = batches.front().Id;
        if (batches.size() > 1) {
            std::string prompt = "可用批次:";
            for (const ReceiptBatch& b : batches) {
                prompt += " " + std::to_string(b.Id) + "(" + b.NumberText(b.Next) + "-" +
                          b.NumberText(b.Last) + ")";
                if (b.Current) chosen = b.Id;
            }
            std::string typed = std::to_string(chosen);
            if (!Dialogs().InputBox("选择票据批次", prompt, false, typed)) return 2;
            chosen = RequestInteger("Id=" + typed, "Id");
        }
        if (!store.MakeCurrent(user, kind, chosen)) {
            Tell("票据批次[" + std::to_string(chosen) + "]不可用。", kMbIconError);
            return 0;
        }
        return 1;
    }

    int32_t VerifyPassword() {
        HostContext& ctx = service_->Context();
        std::string typed;
        // Answers 2 when the box is cancelled, 1 on a match, and 0 after an error message. Only
        // the outcome is logged, not the typed text.
        if (!Dialogs().InputBox("业务密码验证", "请输入业务密码：", true, typed)) return 2;
        const bool ok = service_->IsBusinessPassword(typed);
        HostLogWrite(ctx, 0, "QM.Rate", "业务密码验证", ok ? "通过" : "未通过");
        if (!ok) Tell("业务密码错误。", kMbIconError);
        return ok ? 1 : 0;
    }

    std::shared_ptr<RateService> service_;
};

class CheckUserObject : public HostObject<IQMCheckUser, IQMInterface> {
public:
    explicit CheckUserObject(std::shared_ptr<RateService> service)
        : HostObject("IQMCheckUser"), service_(std::move(service)) {}

    // "WorkPass@abc" checks "abc" against the business hash; any other text is checked whole
    // against the login hash. The second argument is ignored.
    Status CheckPassword(const std::string& text, bool, bool& ok) override {
        return RunGuarded([&] {
            static const std::string kPrefix = "WorkPass@";
            ok = StartsWith(text, kPrefix)
                     ? service_->IsBusinessPassword(text.substr(kPrefix.size()))
                     : service_->IsLoginPassword(text);
            HostLogWrite(service_->Context(), 0, "IQMCheckUser", "密码验证",
                         ok ? "通过" : "未通过");
        });
    }

private:
    std::shared_ptr<RateService> service_;
};

}  // namespace

HostContext& RateService::Context() {
    std::shared_ptr<HostContext> context = context_.lock();
    if (!context) throw Error("宿主已关闭.");
    return *context;
}

// Names are matched with SameText, and each call makes a new object.
ComPtr<IInterface> RateService::MakeObject(const std::string& name) {
    if (SameText(name, "IQMInvoice_SJ") || SameText(name, "IQMInvoice_PJ"))
        return MakeRef<InvoiceObject>(shared_from_this(), name);
    if (SameText(name, "QM.Rate")) return MakeRef<RateComponent>(shared_from_this());
    throw Error("组件QM.Rate没有对象[" + name + "].");
}

ComPtr<IQMCheckUser> RateService::MakeCheckUser() {
    return MakeRef<CheckUserObject>(shared_from_this());
}

// Context() throws once the host has ended, so nothing is recorded then. A write failure throws
// before the log entry and the journal append.
void RateService::Record(InvoiceJob job) {
    HostContext& context = Context();
    std::filesystem::path folder(context.Paths.WorkFolder);
    std::filesystem::create_directories(folder);
    // The file number follows the journal, so with 3 jobs recorded the file is Invoice_4.xml.
    job.File = (folder / ("Invoice_" + std::to_string(jobs_.size() + 1) + ".xml")).string();
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("InvoiceJob");
    root.append_attribute("Object") = job.Object.c_str();
    root.append_attribute("Command") = job.Command;
    root.append_attribute("Kind") = job.Kind;
    root.append_child("Request").text() = job.Request.c_str();
    if (!doc.save_file(job.File.c_str(), "  ", pugi::format_default, pugi::encoding_utf8))
        throw Error("票据数据写入失败: " + job.File);
    HostLogWrite(context, 0, "QM.Rate", "打印",
                 job.Object + " " + std::to_string(job.Command) + " " + job.File);
    jobs_.push_back(std::move(job));
}

// Compares the typed text with the stored hash through SecretMatches; the password itself is not
// kept.
bool RateService::IsBusinessPassword(const std::string& typed) const {
    return SecretMatches(settings_->BusinessPasswordHash, typed);
}

bool RateService::IsLoginPassword(const std::string& typed) const {
    return SecretMatches(settings_->LoginPasswordHash, typed);
}

}  // namespace qm::host
