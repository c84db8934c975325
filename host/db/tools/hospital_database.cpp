/*
 * Builds a large SQLite hospital database for tests at scale. A fresh host database is made under
 * a temporary name, its demo patients are deleted and wards are added. A seeded plan of
 * registrations, stays and deposits is then written through prepared statements in batched
 * transactions. MakePlan fixes every patient's registration minute and every stay before any row
 * is written, and Patients redraws each patient's facts from a per-patient seed so WritePatients
 * and WriteStays agree without keeping them. Indexes of the large tables are dropped for the bulk
 * insert and rebuilt after, sequences are set past the generated numbers, and the file is renamed
 * into place only after every step succeeds.
 */
#include "host/db/tools/hospital_database.h"

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "host/db/database.h"
#include "host/db/sequence_numbers.h"
#include "host/db/tools/seeded_random.h"
#include "host/lang/abbreviation.h"
#include "platform/text/error.h"

namespace qm::host {
namespace {

// Raised when the rows or the way they are made change, so that older files are made again.
constexpr int kDataVersion = 1;

constexpr int kYears = 10;
constexpr int kMinutesPerDay = 1440;
// Minutes are counted from the first day of the ten years (the day after the same day ten years
// before kHospitalLastDay); "now" is the last day at six in the evening.
constexpr int kDays = 3652;
// (3652 - 1) * 1440 + 18 * 60 = 5258520, which is 18:00 on day index 3651, the last day.
constexpr int kNow = (kDays - 1) * kMinutesPerDay + 18 * 60;

using Random = SeededRandom;

// Registrations and admissions grow by half again over the ten years: the density at the start
// is half the mean, at the end one and a half. Answers the minute of the `i`-th of `n` events.
int GrowingMinute(int64_t i, int64_t n, Random& rng) {
    // Event i is placed at a jittered point in [i/n, (i+1)/n), so events come in order of i over
    // the span.
    const double u = (static_cast<double>(i) + rng.Unit()) / static_cast<double>(n);
    // The event density over the span is 0.5 + t. For example u = 0.5 gives t = sqrt(1.25) - 0.5 ≈
    // 0.618, so half of the events fall after about 62% of the ten years.
    const double t = -0.5 + std::sqrt(0.25 + 2.0 * u);  // inverse of 0.5 t + t^2 / 2
    // For the last events t can reach 1, and the min keeps the minute from passing now.
    return std::min(kNow, static_cast<int>(t * kNow));
}

// ---- Dates as text.

struct Civil {
    int year, month, day;
};

// Days since 1970-01-01 to the calendar date (proleptic Gregorian).
Civil CivilFromDays(int64_t z) {
    // Years are counted from March, so the leap day falls last and mp counts months from March. An
    // era is 400 years of 146097 days, and doe, yoe and doy are the day of the era, the year of
    // the era and the day of that year.
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // January and February belong to the March-based year before, so they add one to the calendar
    // year.
    return {static_cast<int>(yoe + era * 400 + (m <= 2)), m, d};
}

int64_t DaysFromCivil(int y, int m, int d) {
    // This mirrors CivilFromDays. For example (1970, 1, 1) gives y = 1969, era 4, yoe 369, doy 306
    // and doe 135080, and 4 * 146097 + 135080 - 719468 = 0.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

int64_t FirstDay() {
    int y = 0, m = 0, d = 0;
    std::sscanf(kHospitalLastDay, "%d-%d-%d", &y, &m, &d);
    // The last day becomes day index kDays - 1, and minute 0 is midnight of the first day.
    return DaysFromCivil(y, m, d) - (kDays - 1);
}

class Clock {
public:
    Clock() : first_day_(FirstDay()) {}
    // "YYYY-MM-DD HH:MM:SS" of a minute counted from the first day.
    std::string Text(int64_t minute) const {
        // Day numbers round down, also below zero. For example minute -1 gives day -1 and in_day
        // 1439, which is 23:59 of the day before the first.
        const int64_t day = minute >= 0 ? minute / kMinutesPerDay
                                        : -((-minute + kMinutesPerDay - 1) / kMinutesPerDay);
        const int64_t in_day = minute - day * kMinutesPerDay;
        const Civil c = CivilFromDays(first_day_ + day);
        char text[64];
        std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:00", c.year, c.month, c.day,
                      static_cast<int>(in_day / 60), static_cast<int>(in_day % 60));
        return text;
    }
    // "YYYYMMDD" of the day of a minute.
    std::string DayDigits(int64_t minute) const {
        // This gives the date part of the deposit receipt numbers in WriteStays.
        const Civil c = CivilFromDays(first_day_ + minute / kMinutesPerDay);
        char text[48];
        std::snprintf(text, sizeof text, "%04d%02d%02d", c.year, c.month, c.day);
        return text;
    }
    int64_t FirstDayNumber() const { return first_day_; }

private:
    int64_t first_day_;
};

// ---- The people.

constexpr const char* kSurnames[] = {
    "王", "李", "张", "刘", "陈", "杨", "黄", "赵", "吴", "周", "徐", "孙", "马", "朱", "胡",
    "郭", "何", "高", "林", "罗", "郑", "梁", "谢", "宋", "唐", "许", "韩", "冯", "邓", "曹",
    "彭", "曾", "肖", "田", "董", "袁", "潘", "于", "蒋", "蔡", "余", "杜", "叶", "程", "苏",
    "魏", "吕", "丁", "任", "沈", "姚", "卢", "姜", "崔", "钟", "谭", "陆", "汪", "范", "金"};
constexpr const char* kGivenChars[] = {
    "伟", "芳", "娜", "秀", "英", "敏", "静", "丽", "强", "磊", "军", "洋", "勇", "艳", "杰",
    "娟", "涛", "明", "超", "兰", "霞", "平", "刚", "桂", "华", "建", "国", "文", "云", "玉",
    "红", "春", "海", "志", "鹏", "辉", "飞", "宇", "浩", "婷", "雪", "琳", "晨", "欣", "怡",
    "佳", "俊", "博", "思", "子", "梓", "轩", "涵", "睿", "嘉", "晓", "燕", "凤", "荣", "德",
    "林", "斌", "宁", "新", "亮", "波", "萍", "慧", "颖", "倩", "诗", "雨", "梅", "琴", "珍"};
// These are the six-digit codes that open the identity numbers made by IdentityNumber.
constexpr const char* kRegions[] = {"330102", "330103", "330104", "330105", "330106", "330108",
                                    "330109", "330110", "330122", "330127", "330182", "330185",
                                    "330203", "330205", "330302", "330304", "330402", "330502",
                                    "330602", "330702", "330782", "331002", "320102", "310104",
                                    "340102", "360102", "350102", "110105", "420102", "510104"};
constexpr const char* kStreets[] = {"文三路", "文二路", "天目山路", "延安路",   "解放路",
                                    "庆春路", "凤起路", "体育场路", "莫干山路", "古墩路",
                                    "学院路", "教工路", "江南大道", "滨盛路",   "秋涛路"};
constexpr const char* kUnits[] = {"西湖电子集团", "杭州钢铁集团", "浙江大学",     "市第一中学",
                                  "杭州银行",     "浙江移动",     "娃哈哈集团",   "市政府机关",
                                  "个体",         "无",           "阿里巴巴集团", "杭州地铁"};
constexpr const char* kEducation[] = {"大学本科", "大学专科", "高中", "初中",
                                      "小学",     "研究生",   "不详"};
constexpr const char* kOccupations[] = {"企业职员", "工人",   "农民",       "学生", "教师",
                                        "退休人员", "公务员", "个体经营者", "其他"};
constexpr const char* kIdentities[] = {"职员", "工人", "农民", "学生", "退(离)休人员", "其他"};
constexpr const char* kRelations[] = {"配偶", "儿子", "女儿", "父亲", "母亲", "兄弟", "姐妹"};
constexpr const char* kDiagnoses[] = {"原发性高血压",   "2型糖尿病",    "冠状动脉粥样硬化性心脏病",
                                      "社区获得性肺炎", "急性阑尾炎",   "胆囊结石伴胆囊炎",
                                      "股骨颈骨折",     "脑梗死",       "慢性阻塞性肺疾病",
                                      "腰椎间盘突出症", "子宫平滑肌瘤", "支气管肺炎",
                                      "上消化道出血",   "前列腺增生",   "白内障"};
constexpr const char* kPhysicians[] = {"王建国", "刘晓燕", "陈志刚", "李明华", "周婷",
                                       "赵立新", "孙海涛", "吴佩珊", "郑国强", "黄丽萍"};

// Patient classes with the fee class and payment method that go with them.
struct PatientClass {
    const char* name;
    const char* fee;
    const char* payment;
    int per_thousand;
};
// The per_thousand weights sum to 1000, which PickClass draws against. Payment "7" gets no
// insurance number in WritePatients, and payment "1" gets 3000 in its stay row.
constexpr PatientClass kClasses[] = {
    {"普通病人", "自费", "7", 420},   {"医保病人", "医保", "1", 380},
    {"农合病人", "农合", "3", 120},   {"公费病人", "公费", "6", 40},
    {"VIP病人", "商业保险", "5", 20}, {"本院职工", "员工", "8", 20}};

// The registrars of the admission office (staff 51 to 54 of the demo data).
struct Registrar {
    int id;
    const char* code;
    const char* name;
};
// Each id is written as the staff id of the rows this registrar makes, and code and name go into
// the deposit rows.
constexpr Registrar kRegistrars[] = {
    {51, "R001", "陈静"}, {52, "R002", "张敏"}, {53, "R003", "刘洋"}, {54, "R004", "王丽华"}};
constexpr int kAdmissionOffice = 301;

// Each pair is the method text and its code, bound as two columns of a deposit.
constexpr const char* kDepositMethods[][2] = {{"现金", "01"},     {"银行卡", "01"},
                                              {"微信支付", "01"}, {"支付宝", "01"},
                                              {"支票", "01"},     {"汇款", "01"}};

// ---- Wards: the demo's, and three more of each department but the emergency one.

struct Ward {
    int id, department, weight;
};

constexpr int kObservationWard = 231;  // 急诊留观病区: the outpatient observation stays

// ---- SQLite, directly: the bulk rows go through prepared statements in large transactions.

struct CloseDb {
    // With this deleter, Db closes the handle on every way out, including a failed open and a
    // throw during generation.
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};
using Db = std::unique_ptr<sqlite3, CloseDb>;

[[noreturn]] void Fail(sqlite3* db, const std::string& what) {
    // sqlite3_errmsg is read here while the handle is still open, so the message describes the
    // call that failed.
    throw Error("大数据库生成失败(" + what + "): " + sqlite3_errmsg(db));
}

void Exec(sqlite3* db, const std::string& sql) {
    char* message = nullptr;
    // The message is SQLite's own allocation and is freed with sqlite3_free after being copied.
    // The statement is cut to 60 characters for the error text.
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
        std::string text = message ? message : "";
        sqlite3_free(message);
        throw Error("大数据库生成失败(" + sql.substr(0, 60) + "): " + text);
    }
}

// Binds values by position: each Int, Real, Text or Null call takes the next placeholder. The
// calls must therefore follow the order of the placeholders in the SQL, and Row steps the
// statement and starts again at the first placeholder.
class Insert {
public:
    Insert(sqlite3* db, const std::string& sql) : db_(db) {
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt_, nullptr) != SQLITE_OK)
            Fail(db, sql.substr(0, 40));
    }
    ~Insert() { sqlite3_finalize(stmt_); }
    Insert(const Insert&) = delete;
    Insert& operator=(const Insert&) = delete;

    Insert& Int(int64_t value) {
        sqlite3_bind_int64(stmt_, ++column_, value);
        return *this;
    }
    Insert& Real(double value) {
        sqlite3_bind_double(stmt_, ++column_, value);
        return *this;
    }
    Insert& Text(std::string_view value) {
        // SQLITE_TRANSIENT makes SQLite copy the bytes at once, so the temporary strings passed in
        // may end right after the call.
        sqlite3_bind_text(stmt_, ++column_, value.data(), static_cast<int>(value.size()),
                          SQLITE_TRANSIENT);
        return *this;
    }
    Insert& Null() {
        sqlite3_bind_null(stmt_, ++column_);
        return *this;
    }
    void Row() {
        if (sqlite3_step(stmt_) != SQLITE_DONE) Fail(db_, sqlite3_sql(stmt_));
        // The statement is reset for the next row. Every placeholder is bound again for each row,
        // and column_ goes back to 0 so the next bind is placeholder 1.
        sqlite3_reset(stmt_);
        column_ = 0;
    }

private:
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
    int column_ = 0;
};

// Commits every `rows` rows, so that no transaction grows without bound.
class Batches {
public:
    // The first transaction is opened here, and the destructor commits the last one. The
    // destructor ignores errors because a destructor cannot raise them.
    Batches(sqlite3* db, int rows) : db_(db), rows_(rows) { Exec(db_, "BEGIN"); }
    ~Batches() { sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr); }
    void Count() {
        // With 200000 rows per batch, the 200000th, 400000th and later counts commit and open the
        // next transaction at once.
        if (++done_ % rows_ == 0) Exec(db_, "COMMIT; BEGIN");
    }

private:
    sqlite3* db_;
    int rows_;
    int64_t done_ = 0;
};

constexpr int kBatchRows = 200000;

// For example Digits(42, 8) gives "00000042", and a value with more digits than the width is left
// whole.
std::string Digits(int64_t value, int width) {
    std::string text = std::to_string(value);
    if (static_cast<int>(text.size()) < width) text.insert(0, width - text.size(), '0');
    return text;
}

// The check character of an 18-character identity number.
char IdentityCheck(const std::string& first17) {
    static constexpr int kWeights[] = {7, 9, 10, 5, 8, 4, 2, 1, 6, 3, 7, 9, 10, 5, 8, 4, 2};
    int sum = 0;
    // Each of the 17 digits is weighted, the sum is reduced mod 11 and the remainder picks the
    // character. For example a remainder of 2 gives 'X'.
    for (int i = 0; i < 17; ++i) sum += (first17[i] - '0') * kWeights[i];
    return "10X98765432"[sum % 11];
}

// ---- The plan of the stays, made before any row is written: a patient's inpatient number
// comes from the order of the first stays, and the stays and deposits follow the plan.

struct Stay {
    int patient;
    int admitted;    // minute
    int discharged;  // minute; past now while in hospital
    // The status values are set by MakePlan: 0 booked, 5 cancelled, 6 discharged, and 1 to 4 for
    // stays still going on. Type 1 is an observation stay.
    int8_t status;
    int8_t type;
    int16_t number;              // of this stay among the patient's
    int16_t ward, current_ward;  // indexes into the ward list
    int deposits;
};

struct Plan {
    std::vector<int> registered;  // minute of each patient's registration, by patient id - 1
    std::vector<int> first_stay;  // order of the patient's first stay + 1, 0 for none
    std::vector<Stay> stays;
};

// Draws a weighted index. For example weights {3, 5, 2} total 10, and a draw of 4 passes the first
// ward (4 - 3 = 1) and lands in the second.
int PickWard(const std::vector<Ward>& wards, int total_weight, Random& rng) {
    int w = rng.Below(total_weight);
    for (size_t i = 0; i < wards.size(); ++i) {
        if (w < wards[i].weight) return static_cast<int>(i);
        w -= wards[i].weight;
    }
    // This is reached only if total_weight exceeds the sum of the weights.
    return 0;
}

Plan MakePlan(const HospitalScale& scale, const std::vector<Ward>& wards, Random& rng) {
    Plan plan;
    plan.registered.resize(scale.patients);
    // The minutes come out in ascending order of i, because each u lies in its own slice. The
    // binary searches below depend on that order.
    for (int i = 0; i < scale.patients; ++i)
        plan.registered[i] = GrowingMinute(i, scale.patients, rng);
    plan.first_stay.assign(scale.patients, 0);
    // Counts each patient's stays so far, which gives Stay.number.
    std::vector<int16_t> stays_of(scale.patients, 0);

    int total_weight = 0;
    int observation = 0;
    // Only general wards count toward total_weight, because observation stays bypass PickWard.
    for (size_t i = 0; i < wards.size(); ++i) {
        if (wards[i].id == kObservationWard)
            observation = static_cast<int>(i);
        else
            total_weight += wards[i].weight;
    }
    // The general wards are those before the observation ward's weight is counted out.
    std::vector<Ward> general;
    // Maps an index into `general` back to its index into `wards`, which is what Stay.ward holds.
    std::vector<int> general_index;
    for (size_t i = 0; i < wards.size(); ++i)
        if (wards[i].id != kObservationWard) {
            general.push_back(wards[i]);
            general_index.push_back(static_cast<int>(i));
        }

    plan.stays.reserve(scale.stays);
    int first_stays = 0;
    for (int j = 0; j < scale.stays; ++j) {
        Stay s{};
        s.admitted = GrowingMinute(j, scale.stays, rng);
        // Patients registered by then; most stays are of a patient registered in the last
        // three days (registered for this stay), the others of any earlier patient.
        const int known = static_cast<int>(
            std::upper_bound(plan.registered.begin(), plan.registered.end(), s.admitted) -
            plan.registered.begin());
        // While no patient is registered yet, the stay is moved to the first patient's
        // registration minute. This reads registered[0], which exists because MakeHospitalDatabase
        // requires at least one patient.
        if (known == 0)
            s.admitted = plan.registered[0], s.patient = 0;
        else if (rng.PerThousand(520)) {
            const int recent =
                static_cast<int>(std::lower_bound(plan.registered.begin(), plan.registered.end(),
                                                  s.admitted - 3 * kMinutesPerDay) -
                                 plan.registered.begin());
            // For example known = 100 and recent = 97 pick among patients 97 to 99. When nobody
            // registered in the three days, recent equals known, max keeps the bound at 1 and min
            // clamps to the last patient known.
            s.patient = std::min(known - 1, recent + rng.Below(std::max(1, known - recent)));
        } else {
            s.patient = rng.Below(known);
        }
        s.number = ++stays_of[s.patient];
        // Patients are numbered in the order of their first stays, so the first patient admitted
        // gets 1 and later the inpatient number "ZY000001".
        if (plan.first_stay[s.patient] == 0) plan.first_stay[s.patient] = ++first_stays;

        const int kind = rng.Below(1000);
        // Per thousand stays, 920 are type 0, 50 are type 1 (observation) and 30 are type 2.
        s.type = kind < 920 ? 0 : kind < 970 ? 1 : 2;
        if (s.type == 1) {
            s.ward = static_cast<int16_t>(observation);
        } else {
            s.ward = static_cast<int16_t>(general_index[PickWard(general, total_weight, rng)]);
        }
        s.current_ward = s.ward;
        // Eight percent of non-observation stays are moved to a ward drawn again, which may be the
        // same ward.
        if (s.type != 1 && rng.PerThousand(80))
            s.current_ward =
                static_cast<int16_t>(general_index[PickWard(general, total_weight, rng)]);

        // Length of stay: a day to a few weeks, eight days on average; observation is short.
        const double days =
            s.type == 1 ? 0.5 + rng.Unit() * 2 : 1.0 - 7.5 * std::log(1.0 - rng.Unit() * 0.999);
        s.discharged = s.admitted + static_cast<int>(days * kMinutesPerDay);

        // The tests run in order. About 1% of stays are cancelled, and 15% of the stays admitted
        // in the last two days are booked ahead with a fixed eight-day stay. The remaining stays
        // are ranked by their times against now.
        if (rng.PerThousand(10)) {
            s.status = 5;  // cancelled
        } else if (s.admitted > kNow - 2 * kMinutesPerDay && rng.PerThousand(150)) {
            s.status = 0;  // booked: the admission is a day or two ahead
            s.admitted += rng.Between(1, 3) * kMinutesPerDay;
            s.discharged = s.admitted + 8 * kMinutesPerDay;
        } else if (s.discharged <= kNow) {
            s.status = 6;
        } else if (s.admitted > kNow - 6 * 60) {
            s.status = 1;
        } else if (s.discharged < kNow + kMinutesPerDay) {
            s.status = 4;
        } else {
            s.status = rng.PerThousand(150) ? 3 : 2;
        }
        plan.stays.push_back(s);
    }

    // Deposits: every stay of the ward (not booked, not cancelled) has one to four at first,
    // then the count is brought to the total by adding to or taking from stays at random.
    std::vector<int> paying;
    int64_t total = 0;
    for (int j = 0; j < scale.stays; ++j) {
        Stay& s = plan.stays[j];
        if (s.status == 0 || s.status == 5) continue;
        paying.push_back(j);
        s.deposits = 1 + rng.Below(s.type == 0 ? 4 : 2);
        total += s.deposits;
    }
    // With no paying stay there is nowhere to move counts, and Below would be asked for a pick out
    // of zero stays.
    if (paying.empty()) return plan;
    // Counts are added to random paying stays up to 12 each until the total equals scale.deposits.
    // MakeHospitalDatabase later sets that total as the last VBL1.VBL02 value.
    while (total < scale.deposits) {
        Stay& s = plan.stays[paying[rng.Below(static_cast<int>(paying.size()))]];
        if (s.deposits < 12) ++s.deposits, ++total;
    }
    while (total > scale.deposits) {
        Stay& s = plan.stays[paying[rng.Below(static_cast<int>(paying.size()))]];
        // Counts are taken away down to zero per stay, so a paying stay may end up with no
        // deposit.
        if (s.deposits > 0) --s.deposits, --total;
    }
    return plan;
}

// ---- Writing.

std::vector<Ward> AddWards(sqlite3* db, AbbreviationService& abbreviations) {
    struct Department {
        int id;
        std::string name;
        int system;
        std::string code;
    };
    std::vector<Department> departments;
    {
        sqlite3_stmt* stmt = nullptr;
        // Each department row (BCK04 = 1) is joined to its ward row, whose id is the department's
        // id plus 100 and whose BCK04 is 2. The ward row supplies the system value for the new
        // wards.
        const char* sql =
            "SELECT d.BCK01, d.BCK03, w.BCK01A, d.BCK02 FROM BCK1 d JOIN BCK1 w ON w.BCK01 = "
            "d.BCK01 + 100 AND w.BCK04 = 2 WHERE d.BCK04 = 1 ORDER BY d.BCK01";
        if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) Fail(db, "wards");
        while (sqlite3_step(stmt) == SQLITE_ROW)
            departments.push_back({sqlite3_column_int(stmt, 0),
                                   reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1)),
                                   sqlite3_column_int(stmt, 2),
                                   reinterpret_cast<const char*>(sqlite3_column_text(stmt, 3))});
        sqlite3_finalize(stmt);
    }
    // Without departments there would be no wards, and PickWard and MakePlan would have nothing to
    // place stays in.
    if (departments.empty()) throw Error("大数据库生成失败: 演示数据中没有病区");
    static constexpr const char* kOrdinals[] = {"二", "三", "四"};
    Insert ward(db,
                "INSERT INTO BCK1 (BCK01, BCK01A, BCK02, BCK03, BCK04, ABBRP, ABBRW) VALUES "
                "(?, ?, ?, ?, 2, ?, ?)");
    Insert link(db, "INSERT INTO BCL1 (BCK01A, BCK01B) VALUES (?, ?)");
    std::vector<Ward> wards;
    // The fixed seed gives the same ward weights for every scale.seed.
    Random weights(7);
    for (const Department& d : departments) {
        wards.push_back({d.id + 100, d.id, weights.Between(2, 5)});
        // The observation ward's department gets no extra wards, so observation stays all go to
        // ward 231.
        if (d.id + 100 == kObservationWard) continue;
        for (int k = 0; k < 3; ++k) {
            // For example department 105 gets wards 420, 421 and 422. Its code has "B" in front
            // and 2, 3 and 4 after.
            const int id = 400 + (d.id - 100) * 4 + k;
            const std::string name = d.name + kOrdinals[k] + "病区";
            ward.Int(id).Int(d.system).Text("B" + d.code + std::to_string(k + 2)).Text(name);
            ward.Text(abbreviations.Abbreviation(name, 1))
                .Text(abbreviations.Abbreviation(name, 2))
                .Row();
            // BCL1 links each new ward to its department.
            link.Int(id).Int(d.id).Row();
            wards.push_back({id, d.id, weights.Between(2, 5)});
        }
    }
    return wards;
}

struct Person {
    std::string name, pinyin, wubi;
};

class Names {
public:
    explicit Names(AbbreviationService& abbreviations) : abbreviations_(abbreviations) {}
    const Person& Make(Random& rng) {
        std::string name = rng.Pick(kSurnames);
        name += rng.Pick(kGivenChars);
        // In 70% of names the given name has two characters.
        if (rng.PerThousand(700)) name += rng.Pick(kGivenChars);
        // Names are cached so the abbreviations of a repeated name are computed only once. The
        // random draws are the same whether or not the name was cached. The returned reference
        // stays valid, because an unordered_map does not move its elements when others are added.
        auto [it, added] = people_.try_emplace(name);
        if (added) {
            it->second.name = name;
            it->second.pinyin = abbreviations_.Abbreviation(name, 1);
            it->second.wubi = abbreviations_.Abbreviation(name, 2);
        }
        return it->second;
    }

private:
    AbbreviationService& abbreviations_;
    std::unordered_map<std::string, Person> people_;
};

const PatientClass& PickClass(Random& rng) {
    int w = rng.Below(1000);
    for (const PatientClass& c : kClasses) {
        if (w < c.per_thousand) return c;
        w -= c.per_thousand;
    }
    return kClasses[0];
}

// What a stay copies from its patient: drawn again from the patient's seed when the stays are
// written, so that nothing of the million patients needs to be kept.
struct PatientFacts {
    Person person;
    const PatientClass* patient_class;
    int birth_day;  // days since 1970-01-01
    bool male;
    std::string address, phone, mobile, contact, contact_phone, relation, unit;
};

class Patients {
public:
    Patients(uint64_t seed, AbbreviationService& abbreviations, const Clock& clock)
        : seed_(seed), names_(abbreviations), clock_(clock) {}

    PatientFacts Facts(int patient, int registered) {
        // The seed mixes the run's seed with the patient's index. Each patient's draws therefore
        // repeat exactly whenever Facts is called again and do not depend on the other patients.
        Random rng(seed_ ^ (0x5851F42D4C957F2DULL * (static_cast<uint64_t>(patient) + 1)));
        PatientFacts f;
        f.person = names_.Make(rng);
        f.patient_class = &PickClass(rng);
        f.male = rng.PerThousand(490);
        // Ages at registration: children, adults and the old, weighted as a general hospital's.
        const int band = rng.Below(100);
        // 12% of patients are 0 to 14 years old, 58% are 15 to 64 and 30% are 65 to 95.
        const int age = band < 12   ? rng.Below(15)
                        : band < 70 ? rng.Between(15, 64)
                                    : rng.Between(65, 95);
        const int64_t registered_day = clock_.FirstDayNumber() + registered / kMinutesPerDay;
        // For example a registration on day D at age 40 with an extra draw of 100 gives a birth
        // day of D - 14600 - 100.
        f.birth_day = static_cast<int>(registered_day - age * 365 - rng.Below(365));
        f.address = std::string("浙江省杭州市") + rng.Pick(kStreets) +
                    std::to_string(rng.Between(1, 999)) + "号";
        f.phone = "0571-8" + Digits(rng.Below(10000000), 7);
        f.mobile = "13" + Digits(rng.Below(1000000000), 9);
        f.contact = names_.Make(rng).name;
        f.contact_phone = "13" + Digits(rng.Below(1000000000), 9);
        f.relation = rng.Pick(kRelations);
        f.unit = rng.Pick(kUnits);
        // The next draw is kept for IdentitySeed. It must be read after Facts for the same patient
        // and before the next call to Facts.
        identity_seed_ = rng.Next();
        return f;
    }
    uint64_t IdentitySeed() const { return identity_seed_; }

private:
    uint64_t seed_;
    Names names_;
    const Clock& clock_;
    uint64_t identity_seed_ = 0;
};

// For example 3653 days gives 3653 / 365.25 ≈ 10.001, which truncates to 10.
int AgeAt(int birth_day, int64_t day) { return static_cast<int>((day - birth_day) / 365.25); }

std::string BirthText(int birth_day) {
    const Civil c = CivilFromDays(birth_day);
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d 00:00:00", c.year, c.month, c.day);
    return text;
}

std::string IdentityNumber(int birth_day, bool male, uint64_t seed) {
    Random rng(seed);
    const Civil c = CivilFromDays(birth_day);
    char first17[48];
    // The serial runs from 0 to 999, and its parity gives the sex: odd for male, even for female.
    const int serial = rng.Below(500) * 2 + (male ? 1 : 0);
    std::snprintf(first17, sizeof first17, "%s%04d%02d%02d%03d", rng.Pick(kRegions), c.year,
                  c.month, c.day, serial);
    return std::string(first17) + IdentityCheck(first17);
}

// For example InpatientNumber(1) gives "ZY000001", and orders above 999999 get more digits.
std::string InpatientNumber(int order) { return "ZY" + Digits(order, 6); }

void WritePatients(sqlite3* db, const HospitalScale& scale, const Plan& plan, Patients& patients,
                   const Clock& clock) {
    Insert ins(db,
               "INSERT INTO VAA1 (VAA01, VAA03, VAA04, VAA05, ABBRP, ABBRW, IAK05, VAA15, ABW01, "
               "VAA10, AAU01, VAA12, ACK01, ACC02, VAA38, ABQ02, ACM02, AAT02, BDP02, ABC02, "
               "ABJ01, VAA33, VAA34, VAA35, VAA31, VAA32, VAA47, VAA40, VAA43, VAA41, BDX02, "
               "VAA61, VAA75, BCE01A, BCE01B) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
               "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    Batches batches(db, kBatchRows);
    // This generator draws only the fields that stays do not copy. The draws happen in bind order,
    // so moving one call changes every value after it.
    Random rng(scale.seed ^ 0xA11CE);
    for (int i = 0; i < scale.patients; ++i) {
        const int registered = plan.registered[i];
        PatientFacts f = patients.Facts(i, registered);
        const int64_t day = clock.FirstDayNumber() + registered / kMinutesPerDay;
        const int age = AgeAt(f.birth_day, day);
        const Registrar& registrar = rng.Pick(kRegistrars);
        // VAA01 is i + 1, and the outpatient number is the same number as eight digits.
        // MakeHospitalDatabase later sets the VAA03 sequence to the patient count, so new numbers
        // follow on.
        ins.Int(i + 1).Text(Digits(i + 1, 8));
        // Only patients with a stay get an inpatient number. Its order comes from MakePlan.
        if (plan.first_stay[i])
            ins.Text(InpatientNumber(plan.first_stay[i]));
        else
            ins.Null();
        ins.Text(f.person.name).Text(f.person.pinyin).Text(f.person.wubi);
        // Every class except payment "7" gets an insurance number derived from the patient id.
        if (f.patient_class->payment[0] != '7')
            ins.Text("YB" + Digits(i + 1, 10));
        else
            ins.Null();
        // Children under sixteen often come without an identity number.
        if (age < 16 && rng.PerThousand(600))
            ins.Null();
        else
            ins.Text(IdentityNumber(f.birth_day, f.male, patients.IdentitySeed()));
        ins.Text(f.male ? "1" : "2").Int(std::max(age, 0)).Text("Y").Text(BirthText(f.birth_day));
        ins.Text(age < 22 ? "1" : "2").Text("中国").Text(rng.Pick(kEducation));
        ins.Text(rng.PerThousand(920) ? "汉族" : "回族").Text(rng.Pick(kIdentities));
        ins.Text(rng.Pick(kOccupations)).Text(f.patient_class->name).Text(f.patient_class->fee);
        ins.Text(f.patient_class->payment).Text(f.address).Text(f.phone).Text(f.mobile);
        ins.Text("浙江省").Text("杭州市").Text(f.unit).Text(f.contact).Text(f.contact_phone);
        ins.Text(f.relation).Text(rng.PerThousand(500) ? "老患者复诊" : "亲友介绍");
        ins.Int(rng.PerThousand(5) ? 1 : 0).Text(clock.Text(registered));
        ins.Int(registrar.id).Int(registrar.id).Row();
        batches.Count();
    }
}

void WriteStays(sqlite3* db, const HospitalScale& scale, const Plan& plan,
                const std::vector<Ward>& wards, Patients& patients, const Clock& clock) {
    // The placeholders are bound in this column order by the calls below. Some columns take
    // literals directly in the SQL.
    Insert stay(db,
                "INSERT INTO VAE1 (VAE01, VAA01, VAE04, VAE44, VAE19, VAE08, VBO01, VAE46, AAU01, "
                "BDP02, ABC02, ABJ01, VAE60, VAE61, VAE62, VAE63, VAE64, VAE68, VAE71, AAZ02, "
                "BAQ03, BCK01A, BCK01B, BCK01C, BCK01D, BCQ04B, AAG01, BCE03A, BCE03C, BAK05A, "
                "BAK05C, ABR01, ABO01, ABK02, VAE11, VAE26, VAE88, VAE82, BCE03E, BEP05, BEP06, "
                "BCE01E, BCK01E) VALUES (?, ?, ?, ?, ?, 0, ?, ?, 'Y', ?, ?, ?, '浙江省', "
                "'杭州市', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                "'9999-12-30 00:00:00', ?, ?, ?, ?, ?, ?)");
    Insert account(db,
                   "INSERT INTO VBO1 (VBO01, VAA01, VAE01, VBO02, VBO03, VBO04, VBO05) VALUES "
                   "(?, ?, ?, ?, ?, ?, ?)");
    Insert deposit(db,
                   "INSERT INTO VBL1 (VBL01, VBL02, VBL04, VBL05, VBL01A, VBL13, VBL14, VBL15, "
                   "VBL18, VBL19, VAA01, VAA07, BCK01, BCE01, BCE02, BCE03) VALUES (?, ?, 4, ?, "
                   "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    Batches batches(db, kBatchRows);
    Random rng(scale.seed ^ 0x57A75);
    // Deposit ids run on across all stays, so they go from 1 to the planned total.
    int64_t next_deposit = 0;
    for (int j = 0; j < scale.stays; ++j) {
        const Stay& s = plan.stays[j];
        const int64_t id = j + 1;
        const int64_t patient = s.patient + 1;
        // Facts are redrawn from the patient's seed, so a stay copies exactly what its patient row
        // holds.
        PatientFacts f = patients.Facts(s.patient, plan.registered[s.patient]);
        const Ward& ward = wards[s.ward];
        const Ward& current = wards[s.current_ward];
        // Only stays in the ward get a bed and a ward physician.
        const bool in_ward = s.status >= 2 && s.status != 5;
        const Registrar& registrar = rng.Pick(kRegistrars);
        const int64_t day = clock.FirstDayNumber() + s.admitted / kMinutesPerDay;

        stay.Int(id).Int(patient).Int(s.type).Int(s.status).Int(s.number);
        // Booked and cancelled stays get no account. Every other stay's account id equals its own
        // stay id.
        if (s.status == 0 || s.status == 5)
            stay.Null();
        else
            stay.Int(id);
        stay.Int(std::max(0, AgeAt(f.birth_day, day))).Text(f.patient_class->name);
        stay.Text(f.patient_class->fee).Text(f.patient_class->payment).Text(f.address);
        stay.Text(f.phone).Text(f.mobile).Text(f.contact).Text(f.contact_phone).Text(f.relation);
        stay.Text(f.unit).Int(ward.id).Int(ward.department).Int(current.id).Int(current.department);
        if (in_ward)
            stay.Text(std::to_string(rng.Between(1, 45)) + "床");
        else
            stay.Null();
        stay.Int(rng.Between(2, 4)).Text(rng.Pick(kPhysicians));
        if (in_ward)
            stay.Text(rng.Pick(kPhysicians));
        else
            stay.Null();
        const char* diagnosis = rng.Pick(kDiagnoses);
        stay.Text(diagnosis).Text(diagnosis).Text(rng.PerThousand(200) ? "2" : "1");
        stay.Text(rng.PerThousand(100) ? "1" : rng.PerThousand(200) ? "2" : "3").Text("治疗");
        stay.Text(clock.Text(s.admitted));
        if (s.status == 6)
            stay.Text(clock.Text(s.discharged));
        else
            stay.Null();
        // This is the discharge for a finished stay and the admission otherwise, never later than
        // now. A booked stay admitted ahead is therefore given now.
        stay.Text(clock.Text(std::min(s.status == 6 ? s.discharged : s.admitted, kNow)));
        stay.Text(registrar.name).Real(500).Real(f.patient_class->payment[0] == '1' ? 3000 : 0);
        stay.Int(registrar.id).Int(kAdmissionOffice).Row();

        // The row still counts toward the batch even though no deposit or account follows it.
        if (s.status == 0 || s.status == 5) {
            batches.Count();
            continue;
        }
        // The deposits: the first at admission, the others spread over the stay (up to now);
        // now and then a refund of the one before.
        const int until = std::min(s.discharged, kNow);
        double paid = 0;
        int64_t previous = 0;
        double previous_amount = 0;
        int last_at = s.admitted;
        for (int k = 0; k < s.deposits; ++k) {
            const int64_t deposit_id = ++next_deposit;
            // For example admission 0, until 10000 and four deposits give spread points at 0,
            // 2500, 5000 and 7500.
            const int spread = s.admitted + static_cast<int>((until - s.admitted) *
                                                             (static_cast<double>(k) / s.deposits));
            const int at = std::min(
                k == 0 ? s.admitted + rng.Between(5, 90) : std::max(spread, last_at + 1), kNow);
            last_at = at;
            // A refund repays the previous deposit's amount as a negative amount and refers to
            // that deposit's id.
            const bool refund = previous > 0 && rng.PerThousand(40);
            const double amount =
                refund ? -previous_amount
                       : 100.0 * (s.type == 0 ? rng.Between(5, 100) : rng.Between(2, 10));
            const auto& method = rng.Pick(kDepositMethods);
            const Registrar& cashier = rng.Pick(kRegistrars);
            const std::string when = clock.Text(at);
            // The receipt number is the deposit's day as digits followed by its id, so receipt
            // numbers never repeat.
            deposit.Int(deposit_id).Text(clock.DayDigits(at) + std::to_string(deposit_id));
            deposit.Int(refund ? 1 : 0).Int(refund ? previous : 0).Real(amount).Text(method[0]);
            deposit.Text(method[1]).Text(when).Text(when).Int(patient).Int(id);
            deposit.Int(kAdmissionOffice).Int(cashier.id).Text(cashier.code).Text(cashier.name);
            deposit.Row();
            paid += amount;
            // A refund resets previous to 0, so the deposit after a refund is never itself a
            // refund.
            previous = refund ? 0 : deposit_id;
            previous_amount = amount;
        }
        // Charges: all of the stay when it is over, part of it while it goes on.
        const double share = s.status == 6 ? 0.7 + 0.3 * rng.Unit() : 0.3 + 0.5 * rng.Unit();
        // For example 5000 paid at a share of 0.8 gives charges of 4000.00, floored to cents. A
        // negative total counts as 0.
        const double charges = std::floor(std::max(paid, 0.0) * share * 100) / 100;
        account.Int(id).Int(patient).Int(id).Text(clock.Text(s.admitted)).Real(paid);
        account.Real(charges).Int(charges > 0 ? rng.Between(5, 300) : 0).Row();
        batches.Count();
    }
}

// The tables the generated rows replace: the demo patients and all that hangs on them.
constexpr const char* kPatientTables[] = {"VAA1",
                                          "VAC1",
                                          "VAE1",
                                          "VAB1",
                                          "VBO1",
                                          "VAM1",
                                          "QMInterface_HpRegistrations",
                                          "IAR1",
                                          "VBW1",
                                          "QMPatient_StayEvents",
                                          "VBL1",
                                          "FAB1",
                                          "Core_PosTransactions",
                                          "VBN1",
                                          "VAI1",
                                          "VAJ1",
                                          "VBR1",
                                          "SCF1",
                                          "SCA1"};
// The large tables, whose indexes are made once their rows are in.
constexpr const char* kLargeTables[] = {"VAA1", "VAE1", "VBO1", "VBL1"};

// Drops the named indexes of the large tables and returns their CREATE statements so they can be
// run again after the bulk insert. Automatic indexes have no sql text and are left in place.
std::vector<std::string> DropIndexes(sqlite3* db) {
    std::vector<std::string> made;
    std::string names;
    // This builds the quoted list "'VAA1', 'VAE1', 'VBO1', 'VBL1'".
    for (const char* t : kLargeTables) names += std::string(names.empty() ? "'" : ", '") + t + "'";
    sqlite3_stmt* stmt = nullptr;
    const std::string sql =
        "SELECT name, sql FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL AND "
        "tbl_name IN (" +
        names + ")";
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) Fail(db, "indexes");
    std::vector<std::string> drops;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        drops.push_back(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
        made.push_back(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1)));
    }
    sqlite3_finalize(stmt);
    // The indexes are dropped only after the statement reading sqlite_master is finalized, because
    // SQLite refuses schema changes while that read is still pending.
    for (const std::string& name : drops) Exec(db, "DROP INDEX \"" + name + "\"");
    return made;
}

void FillRows(const std::string& path, const HospitalScale& scale) {
    sqlite3* raw = nullptr;
    // sqlite3_open_v2 can return a handle even when it fails, so the guard closes it after Fail
    // has read its message.
    if (sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        Db guard(raw);
        Fail(raw, "open");
    }
    Db db(raw);
    // Journaling and syncing are turned off for speed. A failure part way can leave the file
    // unusable, but it is the ".making" file, which the caller removes.
    Exec(raw,
         "PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF; PRAGMA locking_mode = EXCLUSIVE; "
         "PRAGMA cache_size = -262144; PRAGMA temp_store = MEMORY");
    Exec(raw, "BEGIN");
    for (const char* table : kPatientTables) Exec(raw, std::string("DELETE FROM ") + table);
    // BCQ1 rows refer to stays, so the references are cleared along with the deleted stays.
    Exec(raw, "UPDATE BCQ1 SET VAE01 = NULL");
    AbbreviationService abbreviations;
    const std::vector<Ward> wards = AddWards(raw, abbreviations);
    // The index drops commit together with the deletes and the new wards, before the bulk
    // transactions begin.
    const std::vector<std::string> indexes = DropIndexes(raw);
    Exec(raw, "COMMIT");

    // This seed drives the plan only. Patient facts and the per-table fields come from their own
    // seeds derived from scale.seed.
    Random rng(scale.seed);
    const Plan plan = MakePlan(scale, wards, rng);
    const Clock clock;
    Patients patients(scale.seed, abbreviations, clock);
    WritePatients(raw, scale, plan, patients, clock);
    WriteStays(raw, scale, plan, wards, patients, clock);
    // The indexes are rebuilt once all rows are in, from the statements saved by DropIndexes.
    for (const std::string& sql : indexes) Exec(raw, sql);
    // The keys and numbers the host hands out go on after the generated ones.
    Exec(raw,
         "DELETE FROM Core_NewIDs WHERE ObjectName IN ('VAA1', 'VAC1', 'VAE1', 'VBO1', 'VBL1', "
         "'VBW1', 'VBN1', 'VAI1', 'VAJ1', 'VBR1', 'SCA1', 'SCF1')");
    // Only the default scale is stamped with kDataVersion. Any other scale is stamped 0, so
    // HospitalDatabaseIsCurrent never accepts it.
    Exec(raw, "PRAGMA user_version = " +
                  std::to_string(scale.patients == HospitalScale{}.patients &&
                                         scale.stays == HospitalScale{}.stays &&
                                         scale.deposits == HospitalScale{}.deposits &&
                                         scale.seed == HospitalScale{}.seed
                                     ? kDataVersion
                                     : 0));
    // This restores the rollback journal for the host connections that open the file next.
    Exec(raw, "PRAGMA journal_mode = DELETE");
}

}  // namespace

void MakeHospitalDatabase(const std::string& path, const HospitalScale& scale) {
    // At least one patient is needed, because MakePlan places early stays on the first patient.
    if (scale.patients <= 0 || scale.stays < 0 || scale.deposits < 0)
        throw Error("大数据库生成失败: 规模无效");
    namespace fs = std::filesystem;
    const std::string making = path + ".making";
    std::error_code ignored;
    // Leftovers of an earlier failed run, including SQLite's side files, are removed so the new
    // build starts clean.
    fs::remove(making, ignored);
    fs::remove(making + "-wal", ignored);
    fs::remove(making + "-shm", ignored);
    try {
        // The schema, the script store and the code tables as the host makes them.
        OpenHostDatabase(making, DatabaseOptions{true}).reset();
        FillRows(making, scale);
        {
            std::unique_ptr<Connection> db = OpenHostDatabase(making);
            db->BeginTrans();
            // The last values become the patient count for outpatient numbers and the deposit
            // total for receipt numbers, so new numbers continue past the generated ones.
            SetSequenceValue(*db, "VAA1", "VAA03", scale.patients);
            int inpatients = 0;
            // count(VAA04) counts only non-null inpatient numbers, which is the number of patients
            // with a stay and also the last inpatient order given.
            for (const auto& row : db->Select("SELECT count(VAA04) AS N FROM VAA1").rows)
                inpatients = row[0].AsInteger();
            SetSequenceValue(*db, "VAA1", "VAA04", inpatients);
            SetSequenceValue(*db, "VBL1", "VBL02", scale.deposits);
            db->CommitTrans();
        }
        // The target path is replaced only after every step succeeds.
        fs::rename(making, path);
    } catch (...) {
        // Any failure removes the half-made file and raises the error again.
        fs::remove(making, ignored);
        throw;
    }
}

bool HospitalDatabaseIsCurrent(const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return false;
    sqlite3* raw = nullptr;
    const int opened = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
    // The handle is owned even when the open failed, so it is closed on every return.
    Db db(raw);
    if (opened != SQLITE_OK) return false;
    // Answers -1 when the statement cannot be prepared or gives no row, for example when the table
    // does not exist, so such a file never counts as current.
    auto number = [&](const char* sql) {
        sqlite3_stmt* stmt = nullptr;
        int64_t value = -1;
        if (sqlite3_prepare_v2(raw, sql, -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW)
            value = sqlite3_column_int64(stmt, 0);
        sqlite3_finalize(stmt);
        return value;
    };
    // Both the data version and the newest schema version must match, so a change to either makes
    // the file be built again.
    return number("PRAGMA user_version") == kDataVersion &&
           number("SELECT max(Version) FROM Core_SchemaVersion") == LatestSchemaVersion();
}

}  // namespace qm::host
