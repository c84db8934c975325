// Writes the demo patients of the host database (host/db/demo/0002_patients.sql) to standard
// output: the code tables, departments and wards, regions, contract units, a few hundred
// patients with identity numbers, addresses and telephones, their outpatient visits, and their
// stays in every status. The output depends only on the seed, so it can be made again and
// compared:
//   qm_make_demo_patients [wubi table] > host/db/demo/0002_patients.sql
//
// Dates are written relative to the anchor day 2024-01-01 and moved at load time so that the
// anchor becomes the day the demo database is made: the patient list, which shows patients
// registered in the last seven days, always has patients. Birth dates are not moved (they are
// part of the identity numbers); ages are worked out from them at load time.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "host/db/tools/seeded_random.h"
#include "host/lang/abbreviation.h"
#include "platform/text/datetime.h"
#include "platform/text/sql_text.h"

namespace {

using qm::DateTime;

// Dates are stored as day offsets from the first of January of this year, so every generated time
// is relative to that anchor.
constexpr int kAnchorYear = 2024;
// Must stay above 17, because the foreign patient is written into patients[17] after generation.
constexpr int kPatients = 300;
// Insert sends one multi-row INSERT statement each time this many rows have built up.
constexpr int kRowsPerInsert = 40;

using Random = qm::host::SeededRandom;

// All random draws in the program take from this one generator in a fixed order. Adding, removing
// or reordering any draw, even one inside a column list, changes every value that comes after it.
// Only the seed and the code therefore decide the output.
Random rng(20240101);

// ---- Output.

std::string Q(const std::string& text) { return qm::QuotedStr(text); }
// Plain quoting helpers for the SQL text. N writes integers unquoted and kNull is the bare SQL
// keyword.
std::string Q(const char* text) { return qm::QuotedStr(text); }
std::string N(int64_t n) { return std::to_string(n); }
const std::string kNull = "NULL";
// An empty string stands for "no value", so it becomes NULL rather than a quoted empty string.
std::string OrNull(const std::string& text) { return text.empty() ? kNull : Q(text); }

// A time relative to the anchor day: days (negative in the past) and minutes into the day.
struct Moment {
    // Negative values are days before the anchor; 1 is the day after it, which booked admissions
    // use.
    int day = 0;
    // Minutes past midnight, expected in 0..1439 (Later normalises into this range).
    int minute = 0;
};
// Compares by day first and then by minute. Patient sorting uses it for registration order, and
// stay sorting uses it for admission order.
bool operator<(const Moment& a, const Moment& b) {
    return a.day != b.day ? a.day < b.day : a.minute < b.minute;
}
// Adds the day offset to the anchor date to get the calendar date, then builds the time from
// minute / 60 and minute % 60. Day -1 at minute 545 becomes the quoted text for 2023-12-31 09:05.
// The result is already quoted and ready to go into a VALUES list.
std::string Text(const Moment& m) {
    qm::DateParts d = DateTime::FromDate(kAnchorYear, 1, 1).AddDays(m.day).Parts();
    return Q(DateTime::FromDateTime(d.year, d.month, d.day, m.minute / 60, m.minute % 60, 0)
                 .DateTimeText());
}
// Works in total minutes and then splits back into day and minute with floor division, so the
// minute always stays in 0..1439. For example, day 0 minute 10 minus 30 gives total -20, which
// becomes day -1 minute 1420.
Moment Later(const Moment& m, int minutes) {
    int total = m.day * 1440 + m.minute + minutes;
    // C++ integer division rounds toward zero, so negative totals are rounded down by hand here.
    // Otherwise -20 minutes would become day 0 minute -20.
    int day = total >= 0 ? total / 1440 : -((-total + 1439) / 1440);
    return Moment{day, total - day * 1440};
}

// Collects rows for one table and writes them as multi-row INSERT statements. Each value must
// already be SQL text (quoted, a number or NULL), in the order of the column list. The destructor
// writes whatever is left, so callers put each Insert in its own scope to end its table before the
// next header goes out. The stream is held by reference and must outlive the object.
class Insert {
public:
    Insert(std::ostream& out, std::string table, std::string columns)
        : out_(out), table_(std::move(table)), columns_(std::move(columns)) {}
    // Writing here, rather than asking callers to flush, means the last partial batch can't be
    // forgotten.
    ~Insert() { Flush(); }
    // Joins the values with commas into one parenthesised tuple. Once kRowsPerInsert tuples are
    // waiting, they are written.
    void Row(const std::vector<std::string>& values) {
        std::string row = "(";
        for (size_t i = 0; i < values.size(); ++i) row += (i ? ", " : "") + values[i];
        rows_.push_back(row + ")");
        if (rows_.size() == kRowsPerInsert) Flush();
    }

private:
    // Does nothing when no rows are waiting, so an empty table, or a destructor right after a full
    // batch, writes no empty INSERT. The last tuple ends with a semicolon and the others with
    // commas.
    void Flush() {
        if (rows_.empty()) return;
        out_ << "INSERT INTO " << table_ << " (" << columns_ << ") VALUES\n";
        for (size_t i = 0; i < rows_.size(); ++i)
            out_ << "    " << rows_[i] << (i + 1 < rows_.size() ? ",\n" : ";\n");
        rows_.clear();
    }
    std::ostream& out_;
    std::string table_, columns_;
    std::vector<std::string> rows_;
};

// Set by main before any generator runs. Pinyin and Wubi dereference it without a check, so
// calling them earlier would crash.
qm::host::AbbreviationService* abbreviations = nullptr;
// Mode 1 and mode 2 of the abbreviation service give the two initials columns ABBRP and ABBRW that
// many tables carry.
std::string Pinyin(const std::string& s) { return abbreviations->Abbreviation(s, 1); }
std::string Wubi(const std::string& s) { return abbreviations->Abbreviation(s, 2); }

// ---- Code tables.

struct Code {
    std::string code, name;
    // Marks the row written with ISDEF = 1. Each table below marks at most one.
    bool def = false;
};

// Writes one code table. The name also goes into the two abbreviation columns when initials is
// set. With quoted_code false the code is written bare, so its text must be a valid SQL literal on
// its own.
void CodeTable(std::ostream& out, const std::string& table, const std::string& code_col,
               const std::string& name_col, const std::vector<Code>& codes, bool initials,
               bool quoted_code = true) {
    Insert ins(out, table,
               code_col + ", " + name_col + (initials ? ", ABBRP, ABBRW" : "") + ", ISDEF");
    for (const Code& c : codes) {
        // The first two values follow the code and name columns. The optional abbreviations and
        // then ISDEF follow, matching the column list built above.
        std::vector<std::string> v{quoted_code ? Q(c.code) : c.code, Q(c.name)};
        if (initials) {
            v.push_back(Q(Pinyin(c.name)));
            v.push_back(Q(Wubi(c.name)));
        }
        v.push_back(c.def ? "1" : "0");
        ins.Row(v);
    }
}

// Each list gives code, display name and, optionally, the default flag that CodeTable writes as
// ISDEF.
const std::vector<Code> kSexes = {
    {"0", "未知的性别"}, {"1", "男", true}, {"2", "女"}, {"9", "未说明的性别"}};
const std::vector<Code> kNations = {{"156", "中国", true}, {"840", "美国"},   {"392", "日本"},
                                    {"410", "韩国"},       {"826", "英国"},   {"250", "法国"},
                                    {"276", "德国"},       {"643", "俄罗斯"}, {"124", "加拿大"},
                                    {"036", "澳大利亚"},   {"702", "新加坡"}, {"458", "马来西亚"},
                                    {"764", "泰国"},       {"704", "越南"},   {"356", "印度"}};
const std::vector<Code> kBloodTypes = {{"1", "A型"},  {"2", "B型"},        {"3", "O型"},
                                       {"4", "AB型"}, {"5", "不详", true}, {"6", "未查"}};
const std::vector<Code> kMarital = {
    {"1", "未婚"}, {"2", "已婚", true}, {"3", "丧偶"}, {"4", "离婚"}, {"9", "其他"}};
const std::vector<Code> kEducation = {
    {"10", "研究生"},   {"20", "大学本科"},     {"30", "大学专科"},
    {"40", "中等专科"}, {"60", "高中"},         {"70", "初中"},
    {"80", "小学"},     {"90", "文盲或半文盲"}, {"99", "不详", true}};
// Codes for these names are made in WriteCodeTables from their position, so reordering this list
// changes every code.
const std::vector<std::string> kEthnicNames = {
    "汉族",     "蒙古族",   "回族",       "藏族",     "维吾尔族",   "苗族",   "彝族",     "壮族",
    "布依族",   "朝鲜族",   "满族",       "侗族",     "瑶族",       "白族",   "土家族",   "哈尼族",
    "哈萨克族", "傣族",     "黎族",       "傈僳族",   "佤族",       "畲族",   "高山族",   "拉祜族",
    "水族",     "东乡族",   "纳西族",     "景颇族",   "柯尔克孜族", "土族",   "达斡尔族", "仫佬族",
    "羌族",     "布朗族",   "撒拉族",     "毛南族",   "仡佬族",     "锡伯族", "阿昌族",   "普米族",
    "塔吉克族", "怒族",     "乌孜别克族", "俄罗斯族", "鄂温克族",   "德昂族", "保安族",   "裕固族",
    "京族",     "塔塔尔族", "独龙族",     "鄂伦春族", "赫哲族",     "门巴族", "珞巴族",   "基诺族"};
// Only the names of these identity entries are used for patients (the strings chosen in
// WritePatientsAndStays). The codes appear only in the code table.
const std::vector<Code> kIdentities = {
    {"11", "国家公务员"}, {"13", "专业技术人员"}, {"17", "职员"},     {"21", "企业管理人员"},
    {"24", "工人"},       {"27", "农民"},         {"31", "学生"},     {"37", "现役军人"},
    {"51", "自由职业者"}, {"54", "个体经营者"},   {"70", "无业人员"}, {"80", "退(离)休人员"},
    {"90", "其他", true}};
const std::vector<Code> kOccupations = {
    {"01", "医生"},     {"02", "护士"},       {"03", "教师"}, {"04", "工程师"},
    {"05", "公务员"},   {"06", "企业职员"},   {"07", "工人"}, {"08", "农民"},
    {"09", "学生"},     {"10", "个体经营者"}, {"11", "军人"}, {"12", "退休人员"},
    {"13", "无业人员"}, {"14", "自由职业者"}, {"15", "儿童"}, {"99", "其他", true}};
const std::vector<Code> kFeeClasses = {{"01", "自费", true}, {"02", "医保"},     {"03", "农合"},
                                       {"04", "公费"},       {"05", "商业保险"}, {"06", "员工"}};
const std::vector<Code> kPayments = {{"1", "城镇职工基本医疗保险"},
                                     {"2", "城镇居民基本医疗保险"},
                                     {"3", "新型农村合作医疗"},
                                     {"4", "贫困救助"},
                                     {"5", "商业医疗保险"},
                                     {"6", "全公费"},
                                     {"7", "全自费", true},
                                     {"8", "其他社会保险"},
                                     {"9", "其他"}};
const std::vector<Code> kRelations = {{"01", "本人"},   {"02", "配偶", true}, {"03", "儿子"},
                                      {"04", "女儿"},   {"05", "父亲"},       {"06", "母亲"},
                                      {"07", "兄弟"},   {"08", "姐妹"},       {"09", "祖父母"},
                                      {"10", "孙子女"}, {"11", "朋友"},       {"99", "其他"}};
const std::vector<Code> kDepositWays = {{"1", "现金", true}, {"2", "支票"},   {"3", "银行卡"},
                                        {"4", "微信支付"},   {"5", "支付宝"}, {"6", "汇款"}};
const std::vector<Code> kLearnWays = {{"1", "亲友介绍"},   {"2", "网络搜索"}, {"3", "电视广告"},
                                      {"4", "报纸杂志"},   {"5", "户外广告"}, {"6", "医生推荐"},
                                      {"7", "老患者复诊"}, {"9", "其他"}};

// Patient classes: name, insurance number required, fee class, payment methods.
struct PatientClass {
    // Written to the class table and, as text, to each patient, who keeps the class by name.
    std::string name;
    // 1 makes WritePatientsAndStays give the patient an insurance number. 0 leaves that column
    // NULL.
    int insured;
    // Must match a name in kFeeClasses, because patients store the fee class by name.
    std::string fee;
    // Codes from kPayments. One of them is drawn for each patient of the class.
    std::vector<std::string> payments;
    int weight;
};
// The weights 52, 33, 8, 3, 2 and 2 add up to 100, so a draw of 1..52 gives the first class and
// 53..85 the second.
const std::vector<PatientClass> kClasses = {
    {"普通病人", 0, "自费", {"7"}, 52},    {"医保病人", 1, "医保", {"1", "2"}, 33},
    {"农合病人", 1, "农合", {"3"}, 8},     {"公费病人", 0, "公费", {"6"}, 3},
    {"VIP病人", 0, "自费", {"7", "5"}, 2}, {"本院职工", 0, "员工", {"1"}, 2}};

// Writes every code table in turn. Each CodeTable call ends its own Insert before returning, so
// the statements come out one table at a time.
void WriteCodeTables(std::ostream& out) {
    out << "-- Code tables.\n";
    CodeTable(out, "ABW1", "ABW01", "ABW02", kSexes, false);
    {
        // The age units are written with a running display order 1 to 6 instead of a default flag.
        Insert ins(out, "AAU1", "AAU01, AAU02, AAU03");
        int order = 1;
        // Structured bindings copy the two pointers for each pair. Q takes the const char*
        // overload.
        for (auto [code, name] : std::vector<std::pair<const char*, const char*>>{
                 {"Y", "岁"}, {"M", "月"}, {"W", "周"}, {"D", "天"}, {"H", "小时"}, {"N", "分钟"}})
            ins.Row({Q(code), Q(name), N(order++)});
    }
    CodeTable(out, "ACC1", "ACC01", "ACC02", kNations, true);
    CodeTable(out, "ABL1", "ABL01", "ABL02", kBloodTypes, false);
    CodeTable(out, "ACK1", "ACK01", "ACK02", kMarital, false);
    CodeTable(out, "AAY1", "AAY01", "AAY02", kEducation, false);
    std::vector<Code> ethnic;
    for (size_t i = 0; i < kEthnicNames.size(); ++i) {
        // Position i gives code i + 1, padded to two digits below ten. The first name gets "01"
        // and is the default; the tenth gets "10".
        std::string code = (i < 9 ? "0" : "") + std::to_string(i + 1);
        ethnic.push_back(Code{code, kEthnicNames[i], i == 0});
    }
    // These two codes come after the numbered ones. Patient 17's ethnic value "外国血统" relies on the
    // second entry.
    ethnic.push_back(Code{"97", "其他"});
    ethnic.push_back(Code{"98", "外国血统"});
    CodeTable(out, "ABQ1", "ABQ01", "ABQ02", ethnic, true);
    CodeTable(out, "ACM1", "ACM01", "ACM02", kIdentities, false);
    CodeTable(out, "AAT1", "AAT01", "AAT02", kOccupations, true);
    CodeTable(out, "ABC1", "ABC01", "ABC02", kFeeClasses, true);
    CodeTable(out, "ABJ1", "ABJ01", "ABJ02", kPayments, false);
    CodeTable(out, "AAZ1", "AAZ01", "AAZ02", kRelations, false);
    // The last argument writes these codes unquoted, as numbers.
    CodeTable(out, "BBP1", "BBP01", "BBP02", kDepositWays, false, false);
    CodeTable(out, "BDX1", "BDX01", "BDX02", kLearnWays, true, false);
    {
        // Class ids start at 1 and follow kClasses' order. Only id 1 is the default, and the
        // insured flag goes into BDP07.
        Insert ins(out, "BDP1", "BDP01, BDP02, BDP07, ABBRP, ABBRW, ISDEF");
        int id = 1;
        for (const PatientClass& c : kClasses) {
            ins.Row({N(id), Q(c.name), N(c.insured), Q(Pinyin(c.name)), Q(Wubi(c.name)),
                     id == 1 ? "1" : "0"});
            ++id;
        }
    }
}

// ---- Regions: provinces, cities, counties with their division codes, post codes and
// telephone area codes.

struct County {
    std::string code, name, post;
    std::vector<std::string> streets;
};
struct City {
    std::string code, name, area_code;
    std::vector<County> counties;
};
struct Province {
    std::string code, name;
    std::vector<City> cities;
    int weight;  // how many patients come from here
};

// The weight is the share of patients drawn from each province. The weights add up to 100, with 70
// for the first province. A county's code is the prefix of the identity numbers of patients born
// there.
const std::vector<Province> kProvinces = {
    {"330000",
     "浙江省",
     {{"330100",
       "杭州市",
       "0571",
       {{"330102", "上城区", "310002", {"解放路", "延安路", "清泰街", "望江路"}},
        {"330105", "拱墅区", "310011", {"湖墅南路", "莫干山路", "大关路", "上塘路"}},
        {"330106", "西湖区", "310012", {"文三路", "教工路", "天目山路", "古墩路", "文一西路"}},
        {"330108", "滨江区", "310051", {"江南大道", "滨盛路", "长河路"}},
        {"330109", "萧山区", "311200", {"人民路", "市心中路", "金城路"}}}},
      {"330200",
       "宁波市",
       "0574",
       {{"330203", "海曙区", "315000", {"中山西路", "解放南路"}},
        {"330212", "鄞州区", "315100", {"天童南路", "四明中路"}}}},
      {"330300", "温州市", "0577", {{"330302", "鹿城区", "325000", {"人民西路", "车站大道"}}}}},
     70},
    {"320000",
     "江苏省",
     {{"320100",
       "南京市",
       "025",
       {{"320102", "玄武区", "210018", {"中山路", "北京东路"}},
        {"320106", "鼓楼区", "210008", {"中央路", "湖南路"}}}},
      {"320500", "苏州市", "0512", {{"320508", "姑苏区", "215000", {"人民路", "干将路"}}}}},
     6},
    {"310000",
     "上海市",
     {{"310100",
       "市辖区",
       "021",
       {{"310101", "黄浦区", "200001", {"南京东路", "西藏中路"}},
        {"310104", "徐汇区", "200030", {"漕溪北路", "肇嘉浜路"}},
        {"310115", "浦东新区", "200120", {"世纪大道", "张杨路"}}}}},
     6},
    {"340000",
     "安徽省",
     {{"340100", "合肥市", "0551", {{"340104", "蜀山区", "230031", {"长江西路", "黄山路"}}}}},
     5},
    {"360000",
     "江西省",
     {{"360100", "南昌市", "0791", {{"360102", "东湖区", "330006", {"八一大道", "阳明路"}}}}},
     4},
    {"110000",
     "北京市",
     {{"110100",
       "市辖区",
       "010",
       {{"110105", "朝阳区", "100020", {"朝阳北路", "建国路"}},
        {"110108", "海淀区", "100080", {"中关村大街", "学院路"}}}}},
     3},
    {"440000",
     "广东省",
     {{"440100", "广州市", "020", {{"440106", "天河区", "510620", {"天河路", "体育东路"}}}},
      {"440300", "深圳市", "0755", {{"440305", "南山区", "518052", {"深南大道", "科技园路"}}}}},
     3},
    {"420000",
     "湖北省",
     {{"420100", "武汉市", "027", {{"420106", "武昌区", "430061", {"中南路", "中山路"}}}}},
     3},
};

// The full name of a county's region: province, city (not for the municipalities' "市辖区"),
// county.
std::string RegionName(const Province& p, const City& c, const County& k) {
    // A city named "市辖区" adds nothing, so for a municipality the province name is followed
    // directly by the county name.
    return p.name + (c.name == "市辖区" ? "" : c.name) + k.name;
}

// Region ids are given depth-first from one running counter. Each province row comes before its
// cities and each city before its counties. The parent column points to the row just written, or
// to -1 for provinces, and the level is 1, 2 or 3.
void WriteRegions(std::ostream& out) {
    out << "\n-- Regions.\n";
    Insert ins(out, "ABU1", "ABU01, ABU01A, ABU02, ABU03, ABU04, ABU09, ABBRP, ABBRW");
    int id = 1;
    for (const Province& p : kProvinces) {
        int pid = id++;
        ins.Row({N(pid), "-1", Q(p.name), "1", Q(p.code), Q(p.name), Q(Pinyin(p.name)),
                 Q(Wubi(p.name))});
        for (const City& c : p.cities) {
            int cid = id++;
            // Full city name, with the same rule for municipalities as RegionName.
            std::string full = p.name + (c.name == "市辖区" ? "" : c.name);
            ins.Row({N(cid), N(pid), Q(c.name), "2", Q(c.code), Q(full), Q(Pinyin(c.name)),
                     Q(Wubi(c.name))});
            for (const County& k : c.counties)
                ins.Row({N(id++), N(cid), Q(k.name), "3", Q(k.code), Q(RegionName(p, c, k)),
                         Q(Pinyin(k.name)), Q(Wubi(k.name))});
        }
    }
}

// ---- Departments and wards.

struct Diagnosis {
    std::string text;
    // A diagnosis marked 'F' is only given to women and 'M' only to men. DiagnosisFor keeps
    // drawing until it finds one that fits.
    char sex;  // 'M', 'F' or 0 for both
};
struct Department {
    int id;
    std::string code, name;
    // The ward row has its own id in the same table. Ward ids (2xx) are kept apart from department
    // ids (1xx) and group ids (1 to 4).
    int ward;
    std::string ward_name;
    // Group id from kGroups. It becomes the parent of the ward row.
    int group;
    // Stays draw both their physicians from this list, so it must not be empty.
    std::vector<std::string> physicians;
    std::vector<Diagnosis> diagnoses;
    // Bed numbers in WritePatientsAndStays are counted separately and do not check against this
    // field.
    int beds;
};

// Group ids 1 to 4 go into the same table as departments and wards. Their codes are "9" followed
// by the id.
const std::vector<std::pair<int, std::string>> kGroups = {
    {1, "内科系统"}, {2, "外科系统"}, {3, "妇儿系统"}, {4, "急诊系统"}};
// Ids 121 (obstetrics), 122 (paediatrics) and 131 (emergency) are chosen only by rule in
// DepartmentFor. Random picks leave them out. Every diagnosis of 121 is for women only, which is
// safe because only women are sent there.
const std::vector<Department> kDepartments = {
    {101,
     "0101",
     "心血管内科",
     201,
     "心内科病区",
     1,
     {"王建国", "陈志刚", "刘晓燕"},
     {{"冠状动脉粥样硬化性心脏病", 0},
      {"原发性高血压3级", 0},
      {"心房颤动", 0},
      {"慢性心力衰竭", 0}},
     40},
    {102,
     "0102",
     "呼吸内科",
     202,
     "呼吸内科病区",
     1,
     {"李明华", "周婷"},
     {{"社区获得性肺炎", 0}, {"慢性阻塞性肺疾病急性加重", 0}, {"支气管哮喘", 0}},
     36},
    {103,
     "0103",
     "消化内科",
     203,
     "消化内科病区",
     1,
     {"张文斌", "吴佳"},
     {{"上消化道出血", 0}, {"急性胰腺炎", 0}, {"肝硬化失代偿期", 0}},
     36},
    {104,
     "0104",
     "神经内科",
     204,
     "神经内科病区",
     1,
     {"赵海", "孙丽"},
     {{"脑梗死", 0}, {"短暂性脑缺血发作", 0}, {"帕金森病", 0}},
     36},
    {105,
     "0105",
     "内分泌科",
     205,
     "内分泌科病区",
     1,
     {"钱芳", "郑伟"},
     {{"2型糖尿病", 0}, {"甲状腺功能亢进症", 0}},
     30},
    {111,
     "0201",
     "普通外科",
     211,
     "普外科病区",
     2,
     {"杨志强", "黄鹏", "徐斌"},
     {{"急性阑尾炎", 0}, {"胆囊结石伴慢性胆囊炎", 0}, {"腹股沟疝", 'M'}},
     45},
    {112,
     "0202",
     "骨科",
     212,
     "骨科病区",
     2,
     {"马军", "朱立"},
     {{"股骨颈骨折", 0}, {"腰椎间盘突出症", 0}, {"膝关节骨性关节炎", 0}},
     40},
    {113,
     "0203",
     "泌尿外科",
     213,
     "泌尿外科病区",
     2,
     {"胡晓东"},
     {{"输尿管结石", 0}, {"前列腺增生", 'M'}},
     30},
    {114,
     "0204",
     "神经外科",
     214,
     "神经外科病区",
     2,
     {"郭俊", "何平"},
     {{"颅脑外伤", 0}, {"高血压性脑出血", 0}},
     30},
    {121,
     "0301",
     "妇产科",
     221,
     "妇产科病区",
     3,
     {"林静", "罗敏", "梁燕"},
     {{"孕39周待产", 'F'}, {"子宫肌瘤", 'F'}, {"卵巢囊肿", 'F'}},
     40},
    {122,
     "0302",
     "儿科",
     222,
     "儿科病区",
     3,
     {"宋佳", "唐颖"},
     {{"小儿支气管肺炎", 0}, {"急性胃肠炎", 0}, {"手足口病", 0}},
     36},
    {131,
     "0401",
     "急诊科",
     231,
     "急诊留观病区",
     4,
     {"韩磊", "冯雪"},
     {{"急性胃肠炎", 0}, {"发热待查", 0}, {"头晕待查", 0}},
     25},
};
// Linear search over the twelve departments. An unknown id falls back to the first department
// instead of failing.
const Department& DepartmentById(int id) {
    for (const Department& d : kDepartments)
        if (d.id == id) return d;
    return kDepartments[0];
}

// One table holds groups (level 0), departments (level 1, no parent) and wards (level 2, parent is
// the group). The ward code is "B" plus the department code, so 0101 has ward B0101.
void WriteDepartments(std::ostream& out) {
    out << "\n-- Groups of wards, departments and wards.\n";
    Insert ins(out, "BCK1", "BCK01, BCK01A, BCK02, BCK03, BCK04, ABBRP, ABBRW");
    for (const auto& [id, name] : kGroups)
        ins.Row({N(id), "-1", Q("9" + std::to_string(id)), Q(name), "0", Q(Pinyin(name)),
                 Q(Wubi(name))});
    // Writing each department right before its ward keeps the pair next to each other in the
    // output.
    for (const Department& d : kDepartments) {
        ins.Row({N(d.id), "-1", Q(d.code), Q(d.name), "1", Q(Pinyin(d.name)), Q(Wubi(d.name))});
        ins.Row({N(d.ward), N(d.group), Q("B" + d.code), Q(d.ward_name), "2",
                 Q(Pinyin(d.ward_name)), Q(Wubi(d.ward_name))});
    }
}

// ---- Contract units.

struct Unit {
    int id, category;
    std::string code, name, phone, address, post, bank, account;
};
const std::vector<Unit> kUnits = {
    {1, 1, "01001", "杭州钱江机械有限公司", "0571-86012345", "浙江省杭州市拱墅区莫干山路1188号",
     "310011", "工商银行杭州半山支行", "1202020109900123456"},
    {2, 1, "01002", "浙江恒远电子科技有限公司", "0571-88212233", "浙江省杭州市滨江区江南大道3888号",
     "310051", "建设银行杭州高新支行", "33001616735059001234"},
    {3, 1, "01003", "杭州之江化工有限公司", "0571-82761100", "浙江省杭州市萧山区金城路88号",
     "311200", "农业银行萧山支行", "19085101040012345"},
    {4, 1, "01004", "宁波港湾物流有限公司", "0574-87301122", "浙江省宁波市鄞州区天童南路588号",
     "315100", "宁波银行鄞州支行", "51010122000123456"},
    {5, 1, "01005", "浙江天元建设集团有限公司", "0571-87553300", "浙江省杭州市上城区望江路66号",
     "310002", "中国银行杭州钱江支行", "367758312345"},
    {6, 2, "02001", "杭州市西湖区教育局", "0571-87977001", "浙江省杭州市西湖区教工路3号", "310012",
     "工商银行杭州西湖支行", "1202021209000012345"},
    {7, 2, "02002", "西湖区机关事务管理局", "0571-87972345", "浙江省杭州市西湖区文三路118号",
     "310012", "农业银行杭州西湖支行", "19030101040004567"},
    {8, 2, "02003", "杭州市第十四中学", "0571-85152233", "浙江省杭州市拱墅区湖墅南路97号", "310011",
     "工商银行杭州湖墅支行", "1202024509000098765"},
    {9, 2, "02004", "浙江省交通运输科学研究院", "0571-85100200", "浙江省杭州市西湖区天目山路226号",
     "310012", "建设银行杭州西湖支行", "33001617735050004567"},
    {10, 3, "03001", "平安健康保险杭州中心支公司", "0571-87210000", "浙江省杭州市上城区解放路138号",
     "310002", "招商银行杭州分行", "571905123410001"},
    {11, 3, "03002", "泰康人寿浙江分公司", "0571-85021188", "浙江省杭州市拱墅区大关路100号",
     "310011", "交通银行杭州分行", "331066110018000123456"},
};

// The categories must be written before the units that refer to them. Their own scope flushes them
// first.
void WriteUnits(std::ostream& out) {
    out << "\n-- Contract units and their categories.\n";
    {
        Insert ins(out, "BEC1", "BEC01, BEC01A, BEC02, BEC03");
        ins.Row({"1", "-1", Q("01"), Q("企业单位")});
        ins.Row({"2", "-1", Q("02"), Q("机关事业单位")});
        ins.Row({"3", "-1", Q("03"), Q("保险机构")});
    }
    // Every unit gets the same contact department text and the same fixed sign-up date. Its phone
    // number is used again as the contact telephone.
    Insert ins(out, "BAQ1",
               "BAQ01, BEC01, BAQ02, BAQ03, ABBRP, ABBRW, BAQ08, BAQ10, BAQ11, BAQ12, BAQ13, "
               "BAQ15, BAQ16, BAQ20");
    for (const Unit& u : kUnits)
        ins.Row({N(u.id), N(u.category), Q(u.code), Q(u.name), Q(Pinyin(u.name)), Q(Wubi(u.name)),
                 Q(u.phone), Q(u.address), Q(u.post), Q(u.bank), Q(u.account), Q("人事部"),
                 Q(u.phone), Q("2015-03-01 09:00:00")});
}

// ---- People.

const std::vector<std::string> kSurnames = {
    "王", "李", "张", "刘", "陈", "杨", "黄", "赵", "吴", "周", "徐",   "孙",  "马", "朱", "胡",
    "郭", "何", "高", "林", "罗", "郑", "梁", "谢", "宋", "唐", "许",   "韩",  "冯", "邓", "曹",
    "彭", "曾", "肖", "田", "董", "袁", "潘", "蒋", "蔡", "余", "杜",   "叶",  "程", "苏", "魏",
    "吕", "丁", "沈", "姚", "卢", "姜", "崔", "钟", "谭", "陆", "汪",   "范",  "金", "石", "廖",
    "贾", "夏", "方", "邹", "孟", "熊", "秦", "江", "严", "钱", "欧阳", "诸葛"};
const std::vector<std::string> kMaleChars = {
    "伟", "强", "磊", "军", "洋", "勇", "杰", "涛", "明", "超", "刚", "平", "辉", "鹏", "华", "飞",
    "鑫", "波", "斌", "宇", "浩", "凯", "健", "俊", "帆", "旭", "宁", "龙", "林", "峰", "建", "国",
    "文", "志", "海", "东", "亮", "成", "晨", "阳", "博", "轩", "睿", "泽", "航", "德", "福", "荣"};
const std::vector<std::string> kFemaleChars = {
    "芳", "娜", "敏", "静", "丽", "艳", "娟", "霞", "秀", "玲", "桂", "英",
    "燕", "红", "梅", "琳", "婷", "雪", "倩", "颖", "慧", "欣", "怡", "佳",
    "悦", "晶", "莉", "萍", "兰", "琴", "蕾", "薇", "诗", "涵", "萱", "妍"};

// One character is drawn from the list for the sex, and 70% of names get a second character.
// Two-character names are therefore more common, and repeated characters are possible.
std::string GivenName(bool male) {
    const auto& chars = male ? kMaleChars : kFemaleChars;
    std::string name = rng.Pick(chars);
    if (rng.Chance(70)) name += rng.Pick(chars);
    return name;
}

// A three-digit prefix plus eight random digits gives an eleven-digit number.
std::string Mobile() {
    static const std::vector<std::string> prefixes = {
        "130", "131", "132", "133", "135", "136", "137", "138", "139", "150", "151", "152",
        "155", "157", "158", "159", "177", "180", "186", "187", "188", "189", "199"};
    std::string m = rng.Pick(prefixes);
    for (int i = 0; i < 8; ++i) m += static_cast<char>('0' + rng.Between(0, 9));
    return m;
}

// Area code, a dash, a first digit from 2 to 8 and seven more digits. Each city gets an
// eight-digit local number, such as 0571-3xxxxxxx.
std::string Landline(const City& city) {
    std::string n = city.area_code + "-" + static_cast<char>('2' + rng.Between(0, 6));
    for (int i = 0; i < 7; ++i) n += static_cast<char>('0' + rng.Between(0, 9));
    return n;
}

// Identity number: division code, birth date, a sequence (odd for men) and the ISO 7064 check.
std::string IdentityNumber(const std::string& county, int year, int month, int day, bool male) {
    // Lasts for the whole process, so numbers stay unique across all patients in this run.
    static std::set<std::string> used;
    for (;;) {
        // Six-digit county code, eight-digit date and three-digit sequence make seventeen
        // characters. The eighteenth byte is the terminator, so the county code must be exactly
        // six digits.
        char body[18];
        // Even values 0..998 plus one for men. A man's sequence is odd and a woman's is even.
        int seq = rng.Between(0, 499) * 2 + (male ? 1 : 0);
        std::snprintf(body, sizeof body, "%s%04d%02d%02d%03d", county.c_str(), year, month, day,
                      seq);
        static const int weights[17] = {7, 9, 10, 5, 8, 4, 2, 1, 6, 3, 7, 9, 10, 5, 8, 4, 2};
        int sum = 0;
        for (int i = 0; i < 17; ++i) sum += (body[i] - '0') * weights[i];
        // For example, a sum of 134 gives 134 % 11 = 2, so the appended character is the third one
        // in the string.
        std::string id = std::string(body) + "10X98765432"[sum % 11];
        if (used.insert(id).second) return id;
    }
}

struct Place {
    const Province* province;
    const City* city;
    const County* county;
};
// Weighted draw: r in 1..100 has each province's weight taken off in turn until it reaches zero or
// less. Take r = 75. The first province brings it to 5, and the second brings it below zero, so
// the second is chosen. City and county are then drawn evenly within the province.
Place RandomPlace() {
    int total = 0;
    for (const Province& p : kProvinces) total += p.weight;
    int r = rng.Between(1, total);
    // The starting value is the last province, used in case the loop never chooses. Since r is at
    // most the total weight, the loop always chooses.
    const Province* province = &kProvinces.back();
    for (const Province& p : kProvinces)
        if ((r -= p.weight) <= 0) {
            province = &p;
            break;
        }
    const City& city = rng.Pick(province->cities);
    return Place{province, &city, &rng.Pick(city.counties)};
}
std::string Address(const Place& p) {
    // One choice per statement: the operands of + are evaluated in no fixed order.
    std::string a = RegionName(*p.province, *p.city, *p.county);
    // Full region name, a street of that county, a house number from 1 to 999, and for 70% a
    // building, floor and room. Floor 12 and room 3 give "1203室".
    a += rng.Pick(p.county->streets);
    a += std::to_string(rng.Between(1, 999)) + "号";
    if (rng.Chance(70)) {
        a += std::to_string(rng.Between(1, 30)) + "幢";
        a += std::to_string(rng.Between(1, 25));
        a += "0" + std::to_string(rng.Between(1, 6)) + "室";
    }
    return a;
}

// ---- Patients and stays.

enum class Kind { InHospital, Discharged, Observation, Outpatient };

struct StayRow {
    // count is the admission's ordinal for this patient, set by AddStay. The id is given later, in
    // admission order, by WritePatientsAndStays.
    int id = 0, patient = 0, type = 0, status = 0, count = 1;
    // changed is the last change time written for the stay: the discharge time when there is one,
    // otherwise 15 minutes after admission.
    Moment admitted, discharged, changed;
    // discharged is valid only when this is set. Stays without a discharge write NULL.
    bool has_discharge = false;
    // Points into kDepartments, which lives for the whole program.
    const Department* dept = nullptr;
    // bed is given only to stays with status 2 to 4. Empty strings are written as NULL.
    std::string bed, diagnosis, physician, purpose, way, condition, remark;
};

struct PatientRow {
    int id = 0;
    // The nationality and ethnic defaults hold for most patients. MakePatients changes them only
    // for a few.
    std::string surname, name, sex, birth, id_number, nationality = "中国", ethnic = "汉族";
    // Whole years at the anchor. The birth year is worked out from it when the patient is written.
    int age = 0;
    Kind kind = Kind::Outpatient;
    Moment registered;
    std::vector<StayRow> stays;
    // The values member is never filled. Rows are built inline by WritePatientsAndStays.
    std::vector<std::string> values;  // filled when written
};

const std::vector<std::string> kPurposes = {"诊断", "治疗", "手术", "检查", "康复"};
const std::vector<std::string> kRegistrars = {"陈静", "刘洋", "王丽华", "张敏"};
const std::vector<std::string> kPatientRemarks = {"药物过敏史:青霉素", "行动不便，需轮椅",
                                                  "听力障碍，需家属陪同", "磺胺类药物过敏",
                                                  "长期服用华法林"};
const std::vector<std::string> kStayRemarks = {"家属陪护", "需特殊饮食", "已告知病危", "外院转入",
                                               "择期手术"};
const std::vector<std::string> kVisitRemarks = {"复诊", "初诊", "预约挂号", "急诊转门诊"};

// Observation stays go to emergency and children under 14 to paediatrics. Women aged 22 to 50 have
// a 30% chance of obstetrics. Everyone else gets an even draw from the other nine departments,
// retried until none of the three special ids comes up.
const Department& DepartmentFor(const PatientRow& p, bool observation) {
    if (observation) return DepartmentById(131);
    if (p.age < 14) return DepartmentById(122);
    if (p.sex == "2" && p.age >= 22 && p.age <= 50 && rng.Chance(30)) return DepartmentById(121);
    for (;;) {
        const Department& d = rng.Pick(kDepartments);
        if (d.id != 121 && d.id != 122 && d.id != 131) return d;
    }
}

// Keeps drawing until a diagnosis fits the patient's sex: 'M' fits only men (sex "1") and 'F' only
// women. This ends only because every department reachable for a patient has at least one
// diagnosis that fits.
std::string DiagnosisFor(const PatientRow& p, const Department& d) {
    for (;;) {
        const Diagnosis& g = rng.Pick(d.diagnoses);
        if (g.sex == 0 || (g.sex == 'M') == (p.sex == "1")) return g.text;
    }
}

// Records one stay for the patient. It is called in admission order, so count is 1 plus the number
// of earlier stays that are neither booked (status 0) nor cancelled (status 5). A patient whose
// first stay is a discharged one (status 6) and who now has a stay with status 2 gets count 2. The
// department and diagnosis come from the patient's age and sex, so they must be set before this
// call.
void AddStay(PatientRow& p, int type, int status, Moment admitted,
             std::optional<Moment> discharged) {
    StayRow s;
    s.patient = p.id;
    s.type = type;
    s.status = status;
    s.count = 1;
    for (const StayRow& earlier : p.stays)
        if (earlier.status != 5 && earlier.status != 0) ++s.count;
    s.admitted = admitted;
    s.has_discharge = discharged.has_value();
    if (discharged) s.discharged = *discharged;
    // Open stays count as last changed 15 minutes after admission.
    s.changed = discharged ? *discharged : Later(admitted, 15);
    // Any type other than 0 counts as observation and is sent to emergency.
    s.dept = &DepartmentFor(p, type != 0);
    s.diagnosis = DiagnosisFor(p, *s.dept);
    s.physician = rng.Pick(s.dept->physicians);
    // The pregnancy diagnosis of obstetrics always gets the delivery purpose. Other diagnoses draw
    // a purpose evenly.
    s.purpose = s.dept->id == 121 && s.diagnosis == "孕39周待产" ? "分娩" : rng.Pick(kPurposes);
    // Nested chances give "1" 75%, "2" 20% (80% of the rest) and "3" 5%. The condition below gives
    // "3" 70%, "2" 21% and "1" 9%.
    s.way = rng.Chance(75) ? "1" : (rng.Chance(80) ? "2" : "3");
    s.condition = rng.Chance(70) ? "3" : (rng.Chance(70) ? "2" : "1");
    if (rng.Chance(15)) s.remark = rng.Pick(kStayRemarks);
    p.stays.push_back(s);
}

// A time from 08:00 to 17:00 on the given day offset.
Moment AtWorkTime(int day) { return Moment{day, rng.Between(8 * 60, 17 * 60)}; }

// Draws kPatients patients with unique full names. Each gets an age band, a kind (in hospital,
// discharged, in observation or outpatient only), a registration time and stays that fit the kind.
// Stays always come after the registration. After the list is built, patient 17 is turned into a
// foreign patient. The list is sorted by registration time and ids are given in that order, and
// each stay's patient id is updated to match.
std::vector<PatientRow> MakePatients() {
    std::vector<PatientRow> patients;
    std::set<std::string> names;
    for (int i = 0; i < kPatients; ++i) {
        PatientRow p;
        bool male = rng.Chance(50);
        p.sex = male ? "1" : "2";
        // The name set keeps full names unique. If a surname and given name combination was
        // already used, both are drawn again.
        do {
            p.surname = rng.Pick(kSurnames);
            p.name = p.surname + GivenName(male);
        } while (!names.insert(p.name).second);
        int r = rng.Between(1, 100);
        // Age bands: 10% are 1 to 13, 10% are 14 to 25, 55% are 26 to 64 and 25% are 65 to 92.
        p.age = r <= 10   ? rng.Between(1, 13)
                : r <= 20 ? rng.Between(14, 25)
                : r <= 75 ? rng.Between(26, 64)
                          : rng.Between(65, 92);
        int pick = rng.Between(1, 100);
        // Kind bands: 25% in hospital, 27% discharged, 6% in observation and 42% outpatient.
        p.kind = pick <= 25   ? Kind::InHospital
                 : pick <= 52 ? Kind::Discharged
                 : pick <= 58 ? Kind::Observation
                              : Kind::Outpatient;

        // Admissions of the last weeks and registrations of the last three years, more of them
        // recent.
        auto recent = [](int span) {
            // Taking the smaller of two even draws favours recent days. With span 24, day 0 comes
            // up about 7.8% of the time instead of 4%.
            return -std::min(rng.Between(0, span), rng.Between(0, span));
        };
        switch (p.kind) {
            case Kind::InHospital: {
                // About a third of the inpatients are returning patients. Their earlier stay, 60
                // to 700 days back, ended with a discharge after 3 to 15 days, and they registered
                // up to 200 days before that stay.
                Moment admitted = AtWorkTime(recent(24));
                bool returning = rng.Chance(35);
                if (returning) {
                    Moment before = AtWorkTime(admitted.day - rng.Between(60, 700));
                    int registered_before = rng.Between(0, 200);
                    p.registered =
                        Later(Moment{before.day - registered_before, 8 * 60}, rng.Between(0, 120));
                    int length = rng.Between(3, 15);
                    AddStay(p, 0, 6, before,
                            Later(Moment{before.day + length, 9 * 60}, rng.Between(0, 300)));
                } else {
                    // New inpatients registered 5 to 90 minutes before admission. Later moves back
                    // across midnight if needed.
                    p.registered = Later(admitted, -rng.Between(5, 90));
                }
                // Chained chances give status 1 15%, status 2 about 64%, and statuses 3 and 4
                // about 11% each. Only statuses 2 to 4 get a bed later.
                int status = rng.Chance(15) ? 1 : rng.Chance(75) ? 2 : rng.Chance(50) ? 3 : 4;
                AddStay(p, 0, status, admitted, std::nullopt);
                break;
            }
            case Kind::Discharged: {
                // Some came for a short stay this week, registered on the day they were admitted.
                bool this_week = rng.Chance(25);
                // This week's patients have exactly one stay. Others have one (75%), two (17.5%)
                // or three (7.5%).
                int stays = this_week ? 1 : rng.Chance(75) ? 1 : rng.Chance(70) ? 2 : 3;
                Moment admitted = AtWorkTime(this_week ? -rng.Between(2, 6) : -rng.Between(3, 300));
                std::vector<Moment> admissions{admitted};
                for (int k = 1; k < stays; ++k)
                    admissions.insert(admissions.begin(),
                                      AtWorkTime(admissions.front().day - rng.Between(40, 400)));
                int registered_before = this_week ? 0 : rng.Between(0, 30);
                p.registered = Later(Moment{admissions.front().day - registered_before, 8 * 60},
                                     rng.Between(0, 60));
                // Registration on the same day as the first admission could land after the
                // admission time (08:00 plus up to an hour, against an admission that may be at
                // 08:00). In that case it is moved to 30 minutes before the admission.
                if (p.registered.day == admissions.front().day)
                    p.registered = Later(admissions.front(), -30);
                for (size_t k = 0; k < admissions.size(); ++k) {
                    // A stay must end by the day before the next admission. The last stay ends by
                    // yesterday (day -1), so no discharged stay reaches the anchor day.
                    int last_day = k + 1 < admissions.size() ? admissions[k + 1].day - 1 : -1;
                    int out_day = std::min(admissions[k].day + rng.Between(2, 14), last_day);
                    // Makes every stay last at least one night. Take an admission on day -2 with a
                    // draw of 5: min(3, -1) gives discharge on day -1.
                    if (out_day <= admissions[k].day) out_day = admissions[k].day + 1;
                    AddStay(p, 0, 6, admissions[k], Moment{out_day, rng.Between(9 * 60, 16 * 60)});
                }
                break;
            }
            case Kind::Observation: {
                // Observation patients came in during the last three days and registered 20
                // minutes to 3 hours before. Type 1 or 2 marks the stay as observation, and its
                // status is 1 or 2.
                Moment admitted = AtWorkTime(recent(3));
                p.registered = Later(admitted, -rng.Between(20, 180));
                int type = rng.Chance(70) ? 1 : 2;
                AddStay(p, type, rng.Chance(60) ? 1 : 2, admitted, std::nullopt);
                break;
            }
            case Kind::Outpatient: {
                // 45% registered in the last week (recent days more likely). The rest registered 8
                // to 1000 days ago.
                p.registered = AtWorkTime(rng.Chance(45) ? recent(7) : -rng.Between(8, 1000));
                if (rng.Chance(6)) {  // booked for the coming days
                    AddStay(p, 0, 0, AtWorkTime(rng.Between(1, 7)), std::nullopt);
                } else if (rng.Chance(3)) {  // an admission registered and cancelled the same day
                    // A cancelled stay gets status 5, 30 minutes after registration. Like a
                    // booking, it gets no inpatient number, no ward placement and no count.
                    AddStay(p, 0, 5, Later(p.registered, 30), std::nullopt);
                }
                break;
            }
        }
        // Keeps every registration from falling after the anchor day.
        if (p.registered.day > 0) p.registered.day = 0;
        if (rng.Chance(2)) p.nationality = rng.Pick(kNations).name;
        // Only Chinese nationals may get an ethnic group other than the default.
        if (p.nationality == "中国" && rng.Chance(5)) p.ethnic = rng.Pick(kEthnicNames);
        patients.push_back(std::move(p));
    }
    // A foreign patient whose name carries an apostrophe.
    patients[17].surname = "O'Brien";
    patients[17].name = "Sean O'Brien";
    patients[17].nationality = "英国";
    patients[17].sex = "1";
    patients[17].ethnic = "外国血统";

    // Keys and numbers in the order the patients were registered, stays in admission order.
    std::sort(patients.begin(), patients.end(),
              [](const PatientRow& a, const PatientRow& b) { return a.registered < b.registered; });
    for (size_t i = 0; i < patients.size(); ++i) {
        patients[i].id = static_cast<int>(i) + 1;
        for (StayRow& s : patients[i].stays) s.patient = patients[i].id;
    }
    return patients;
}

// Gives stays their ids, inpatient numbers and beds, then writes patients, outpatient visits and
// stays, in that order. Stays refer to patients, and visits refer to both patients and
// departments. Pointers into each patient's stays vector are safe because no stay is added after
// MakePatients.
void WritePatientsAndStays(std::ostream& out, std::vector<PatientRow>& patients) {
    // Stays in admission order get their ids; inpatient numbers follow the first admission.
    std::vector<StayRow*> stays;
    for (PatientRow& p : patients)
        for (StayRow& s : p.stays) stays.push_back(&s);
    // A stable sort keeps stays with the same admission time in patient order, so their ids don't
    // depend on how the sort is built.
    std::stable_sort(stays.begin(), stays.end(),
                     [](const StayRow* a, const StayRow* b) { return a->admitted < b->admitted; });
    std::map<int, std::string> inpatient_numbers;
    int next_number = 1;
    std::map<int, int> next_bed;
    for (size_t i = 0; i < stays.size(); ++i) {
        StayRow& s = *stays[i];
        s.id = static_cast<int>(i) + 1;
        // Each patient's first stay that is neither booked nor cancelled, in admission order,
        // takes the next number. The 12th such patient gets ZY0012. The patient keeps it for later
        // stays.
        if (s.status != 0 && s.status != 5 && !inpatient_numbers.count(s.patient)) {
            char number[16];
            std::snprintf(number, sizeof number, "ZY%04d", next_number++);
            inpatient_numbers[s.patient] = number;
        }
        if (s.status >= 2 && s.status <= 4) {
            // Beds are counted per ward across all stays with status 2 to 4 and are never reused.
            // The third such stay in ward 201 gets "03".
            int bed = ++next_bed[s.dept->ward];
            char text[8];
            std::snprintf(text, sizeof text, "%02d", bed);
            s.bed = text;
        }
    }

    out << "\n-- Patients.\n";
    // Each visit's values are gathered while patients are written and put out after the patient
    // table, because visits refer to patient ids.
    std::vector<std::vector<std::string>> visits;
    {
        // Values in each Row are matched to this column list by position only. A column added here
        // needs its value at the same place in the list below.
        Insert vaa(out, "VAA1",
                   "VAA01, VAA02, VAA03, VAA04, VAA05, ABBRP, ABBRW, IAK05, IAA05, VAA15, VAA16, "
                   "ABW01, AAU01, VAA12, ABL01, "
                   "ACK01, ACC02, VAA38, ABQ02, ACM02, AAT02, BDP02, ABC02, ABJ01, VAA20, VAA33, "
                   "VAA34, VAA36, VAA35, VAA28, "
                   "VAA29, VAA31, VAA32, VAA25, VAA47, BAQ01, BAQ02, VAA50, VAA48, VAA51, VAA52, "
                   "VAA49, VAA40, VAA43, VAA42, "
                   "VAA41, BDX02, VBM04, VAA61, VAA64, VAA75, VAA76, VAA07, VAA56, VAA73, VAA74, "
                   "VAA78, BCE01A, BCE01B");
        int next_visit = 1;
        for (PatientRow& p : patients) {
            // Home decides the address and telephone area code. Origin, which is the home for 80%,
            // decides the birthplace, the identity number's county and the native-place text.
            Place home = RandomPlace();
            Place origin = rng.Chance(80) ? home : RandomPlace();
            int birth_year = kAnchorYear - p.age;
            // Limiting the day to 1..28 means every month has the date, so FromDate never gets an
            // invalid day.
            int month = rng.Between(1, 12), day = rng.Between(1, 28);
            p.birth = DateTime::FromDate(birth_year, month, day).DateTimeText();
            bool foreign = p.nationality != "中国";
            std::string id_number =
                foreign ? ""
                        : IdentityNumber(origin.county->code, birth_year, month, day, p.sex == "1");
            std::string passport =
                foreign ? "护照:E" + std::to_string(rng.Between(10000000, 99999999)) : "";

            // Same weighted draw as RandomPlace. With the weights adding up to 100, r = 90 falls
            // to the third class.
            int weight_total = 0;
            for (const PatientClass& c : kClasses) weight_total += c.weight;
            int r = rng.Between(1, weight_total);
            const PatientClass* cls = &kClasses[0];
            for (const PatientClass& c : kClasses)
                if ((r -= c.weight) <= 0) {
                    cls = &c;
                    break;
                }
            // Staff class is only for adults. Minors who draw it become ordinary patients.
            if (p.age < 18 && cls->name == "本院职工") cls = &kClasses[0];
            std::string insurance =
                cls->insured ? "33" + std::to_string(rng.Between(10000000, 99999999)) : "";
            std::string insurance_kind = cls->name == "医保病人"   ? "杭州市职工医保"
                                         : cls->name == "农合病人" ? "新型农村合作医疗"
                                                                   : "";
            // VIP card numbers follow the id: patient 23 gets VIP100023.
            std::string card = cls->name == "VIP病人" ? "VIP" + std::to_string(100000 + p.id) : "";

            bool child = p.age < 18, old = p.age >= 60;
            // Under 22 always unmarried. Otherwise, in this order: widowed (20% of those 60 and
            // over), divorced 8%, unmarried 12%, and married for the rest.
            std::string marital = p.age < 22              ? "1"
                                  : old && rng.Chance(20) ? "3"
                                  : rng.Chance(8)         ? "4"
                                  : rng.Chance(12)        ? "1"
                                                          : "2";
            std::string education = p.age < 7    ? "不详"
                                    : p.age < 13 ? "小学"
                                    : p.age < 16 ? "初中"
                                                 : rng.Pick(std::vector<std::string>{
                                                       "研究生", "大学本科", "大学本科", "大学专科",
                                                       "中等专科", "高中", "初中", "小学"});
            std::string identity = child || p.age < 23 ? "学生"
                                   : old               ? "退(离)休人员"
                                                       : rng.Pick(std::vector<std::string>{
                                                             "职员", "工人", "专业技术人员", "企业管理人员",
                                                             "个体经营者", "国家公务员", "农民", "自由职业者"});
            std::string occupation = p.age < 7    ? "儿童"
                                     : p.age < 23 ? "学生"
                                     : old        ? "退休人员"
                                                  : rng.Pick(std::vector<std::string>{
                                                        "企业职员", "工人", "工程师", "教师", "医生",
                                                        "公务员", "个体经营者", "农民", "自由职业者"});
            // Only working-age adults (18 to 59) can have a work unit, and only 30% of them do.
            // The index is drawn evenly over kUnits.
            const Unit* unit = !child && !old && rng.Chance(30)
                                   ? &kUnits[rng.Between(0, static_cast<int>(kUnits.size()) - 1)]
                                   : nullptr;

            std::string contact_name, relation;
            // Children's contacts are a parent with the same surname. Married adults name a spouse
            // of the other sex with any surname. Others name a relative, or a son or daughter for
            // older patients. A foreign patient's contact gets a Latin first name before the
            // surname.
            if (child) {
                contact_name = p.surname + GivenName(rng.Chance(50));
                relation = rng.Chance(50) ? "父亲" : "母亲";
            } else if (marital == "2") {
                contact_name = rng.Pick(kSurnames);
                contact_name += GivenName(p.sex == "2");
                relation = "配偶";
            } else {
                contact_name = p.nationality == "中国" ? p.surname + GivenName(rng.Chance(50))
                                                       : "Mary " + p.surname;
                relation = old ? (rng.Chance(50) ? "儿子" : "女儿")
                               : rng.Pick(std::vector<std::string>{"父亲", "母亲", "兄弟", "姐妹",
                                                                   "朋友"});
            }
            std::string mobile = rng.Chance(92) ? Mobile() : "";
            // Built from the name's first abbreviation and the birth year, then lowercased, so
            // letters in the abbreviation come out in lower case.
            std::string email = !child && rng.Chance(12)
                                    ? Pinyin(p.name) + std::to_string(birth_year) + "@163.com"
                                    : "";
            for (char& c : email)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            std::string address = Address(home);

            // last is the latest stay that is neither booked nor cancelled, since stays are in
            // admission order. real_stays counts those stays.
            const StayRow* last = nullptr;
            int real_stays = 0;
            for (const StayRow& s : p.stays)
                if (s.status != 0 && s.status != 5) last = &s, ++real_stays;
            bool withdrawn = p.kind == Kind::Outpatient && rng.Chance(4);
            // Worked out for every patient to keep the draw sequence fixed, though only withdrawn
            // outpatients write it. It is 1 to 3 days after registration and never later than the
            // anchor day.
            Moment withdrawal = Later(p.registered, 60 * 24 * rng.Between(1, 3));
            if (withdrawal.day > 0) withdrawal.day = 0;
            int visit = 0;
            // 60% of outpatients get one visit. Children under 14 go to paediatrics, others to any
            // department.
            if (p.kind == Kind::Outpatient && rng.Chance(60)) {
                visit = next_visit++;
                const Department& d = p.age < 14 ? DepartmentById(122) : rng.Pick(kDepartments);
                visits.push_back({N(visit), N(p.id), N(d.id),
                                  rng.Chance(30) ? Q(rng.Pick(kVisitRemarks)) : kNull});
            }

            // A braced list runs its values left to right. The draws inside the list (blood type,
            // payment, landline and so on) happen in column order, unlike the + chains that
            // Address splits into separate statements.
            vaa.Row({N(p.id),
                     OrNull(card),
                     Q([&] {
                         char no[16];
                         // Registration number: 1000 plus the id, padded to eight digits. Id 5
                         // gives "00001005".
                         std::snprintf(no, sizeof no, "%08d", 1000 + p.id);
                         return std::string(no);
                     }()),
                     inpatient_numbers.count(p.id) ? Q(inpatient_numbers[p.id]) : kNull,
                     Q(p.name),
                     Q(Pinyin(p.name)),
                     Q(Wubi(p.name)),
                     OrNull(insurance),
                     OrNull(insurance_kind),
                     OrNull(id_number),
                     OrNull(passport),
                     Q(p.sex),
                     Q("Y"),
                     Q(p.birth),
                     Q(rng.Pick(kBloodTypes).code),
                     Q(marital),
                     Q(p.nationality),
                     Q(education),
                     Q(p.ethnic),
                     Q(identity),
                     Q(occupation),
                     Q(cls->name),
                     Q(cls->fee),
                     Q(rng.Pick(cls->payments)),
                     Q(origin.province->name +
                       (origin.city->name == "市辖区" ? "" : origin.city->name)),
                     Q(address),
                     rng.Chance(30) ? Q(Landline(*home.city)) : kNull,
                     OrNull(email),
                     OrNull(mobile),
                     rng.Chance(70) ? Q(origin.county == home.county ? address : Address(origin))
                                    : kNull,
                     Q(origin.county->post),
                     Q(home.province->name),
                     Q(home.city->name == "市辖区" ? home.province->name : home.city->name),
                     Q(origin.province->name +
                       (origin.city->name == "市辖区" ? "" : origin.city->name)),
                     unit ? Q(unit->name) : kNull,
                     unit ? N(unit->id) : kNull,
                     unit ? Q(unit->code) : kNull,
                     unit ? Q(unit->post) : kNull,
                     unit ? Q(unit->phone) : kNull,
                     unit ? Q(unit->bank) : kNull,
                     unit ? Q(unit->account) : kNull,
                     unit ? Q(unit->address) : kNull,
                     Q(contact_name),
                     Q(rng.Chance(85) ? Mobile() : Landline(*home.city)),
                     child || rng.Chance(20) ? Q(address) : kNull,
                     Q(relation),
                     rng.Chance(40) ? Q(rng.Pick(kLearnWays).name) : kNull,
                     card.empty() ? kNull : N(rng.Between(1, 50) * 100),
                     withdrawn ? "1" : "0",
                     rng.Chance(5) ? Q(rng.Pick(kPatientRemarks)) : kNull,
                     Text(p.registered),
                     withdrawn ? Text(withdrawal) : kNull,
                     visit ? N(visit) : kNull,
                     real_stays ? N(real_stays) : kNull,
                     last ? Text(last->admitted) : kNull,
                     last && last->has_discharge ? Text(last->discharged) : kNull,
                     Q("0"),
                     "1",
                     "1"});
        }
    }
    // Visit ids were given in patient order while the patients were written, so this table comes
    // out in id order.
    out << "\n-- Outpatient visits.\n";
    {
        Insert vac(out, "VAC1", "VAC01, VAA01, BCK01, VAC46");
        for (const auto& v : visits) vac.Row(v);
    }

    out << "\n-- Stays.\n";
    Insert vae(
        out, "VAE1",
        "VAE01, VAA01, VAE04, VAE44, VAE19, VAE08, AAU01, BCK01A, BCK01B, BCK01C, BCK01D, BCQ04B, "
        "BCE03A, "
        "BCE03C, BAK05A, BAK05C, ABR01, ABO01, ABK02, VAE11, VAE26, VAE88, VAE82, VAE83, BCE03E");
    // Stays come out in the sorted admission order, which is also id order.
    for (const StayRow* s : stays) {
        const Department& d = *s->dept;
        // Booked and cancelled stays name a ward and department to go to, but the placement
        // columns stay NULL.
        bool admitted_to_ward = s->status != 0 && s->status != 5;
        vae.Row({N(s->id),
                 N(s->patient),
                 N(s->type),
                 N(s->status),
                 N(s->count),
                 "0",
                 Q("Y"),
                 N(d.ward),
                 N(d.id),
                 admitted_to_ward ? N(d.ward) : kNull,
                 admitted_to_ward ? N(d.id) : kNull,
                 OrNull(s->bed),
                 Q(rng.Pick(d.physicians)),
                 Q(s->physician),
                 Q(s->diagnosis),
                 Q(s->diagnosis),
                 Q(s->way),
                 Q(s->condition),
                 Q(s->purpose),
                 Text(s->admitted),
                 s->has_discharge ? Text(s->discharged) : kNull,
                 Q("9999-12-30 00:00:00"),
                 Text(s->changed),
                 OrNull(s->remark),
                 Q(rng.Pick(kRegistrars))});
    }
}

// Writes the statements that finish the data at load time. Stays copy their starting details from
// the patient row. Moving dates turns the anchor into the load day. Times that end up in the
// future are pulled back to now. Ages come from birth years. These updates must run after both
// tables' inserts.
void WriteMovesAndAges(std::ostream& out) {
    out << "\n-- A stay starts with the patient's class, payment, address, telephones, work unit "
           "and contact.\n";
    // A stay's class, payment, addresses, telephones, unit and contact are copied from its
    // patient, so the two tables agree when loaded.
    out << "UPDATE VAE1 SET (BDP02, ABC02, ABJ01, VAE62, VAE63, VAE64, BAQ01, BAQ03, VAE68, VAE71, "
           "AAZ02) = "
           "(SELECT BDP02, ABC02, ABJ01, VAA33, VAA34, VAA35, BAQ01, VAA47, VAA40, VAA43, VAA41 "
           "FROM VAA1 "
           "WHERE VAA1.VAA01 = VAE1.VAA01);\n";
    // The number of days between the load date and the anchor, as a SQLite modifier such as '30
    // days'. Adding it to each stored time keeps the spacing between events while moving them all
    // forward.
    const std::string shift = "(CAST(julianday(date(getdate())) - julianday('" +
                              std::to_string(kAnchorYear) + "-01-01') AS INTEGER) || ' days')";
    out << "\n-- The anchor day becomes the day the database is made; ages follow from the birth "
           "dates.\n";
    // Birth dates (VAA12) are left out on purpose, so they still match the identity numbers.
    out << "UPDATE VAA1 SET VAA75 = datetime(VAA75, " << shift << "), VAA73 = datetime(VAA73, "
        << shift << "), VAA74 = datetime(VAA74, " << shift << "), VAA76 = datetime(VAA76, " << shift
        << ");\n";
    out << "UPDATE VAE1 SET VAE11 = datetime(VAE11, " << shift << "), VAE26 = datetime(VAE26, "
        << shift << "), VAE82 = datetime(VAE82, " << shift << ");\n";
    // What happened "today" in the demo has happened by the time the database is made.
    out << "UPDATE VAA1 SET VAA75 = getdate() WHERE VAA75 > getdate();\n";
    out << "UPDATE VAA1 SET VAA73 = getdate() WHERE VAA73 > getdate();\n";
    // The condition VAE44 <> 0 leaves booked stays (status 0) alone, so their admissions stay in
    // the coming days.
    out << "UPDATE VAE1 SET VAE11 = getdate() WHERE VAE44 <> 0 AND VAE11 > getdate();\n";
    out << "UPDATE VAE1 SET VAE82 = getdate() WHERE VAE82 > getdate();\n";
    // The age is just the year difference, with no adjustment for a birthday not yet reached.
    out << "UPDATE VAA1 SET VAA10 = CAST(strftime('%Y', getdate()) AS INTEGER) - "
           "CAST(substr(VAA12, 1, 4) AS INTEGER);\n";
    // Age at admission by year difference. A stay in the patient's birth year would give 0, which
    // the next statement raises to 1.
    out << "UPDATE VAE1 SET VAE46 = CAST(substr(VAE11, 1, 4) AS INTEGER) - "
           "(SELECT CAST(substr(VAA12, 1, 4) AS INTEGER) FROM VAA1 WHERE VAA1.VAA01 = "
           "VAE1.VAA01);\n";
    out << "UPDATE VAE1 SET VAE46 = 1 WHERE VAE46 < 1;\n";
}

}  // namespace

int main(int argc, char** argv) {
    try {
        // The optional argument names the Wubi table. The service must outlive all the writing,
        // which happens inside this try block.
        qm::host::AbbreviationService service(argc > 1 ? argv[1] : qm::host::kDefaultWubiTablePath);
        abbreviations = &service;
        // Output is gathered in memory and written only at the end. A failure part way through
        // leaves standard output empty instead of half a SQL file.
        std::ostringstream out;
        out << "-- Demo patients, their stays and the code tables, written by "
               "host/db/tools/make_demo_patients.cpp;\n"
               "-- make them again with that program instead of editing this file.\n\n";
        // The order matters for the draw sequence: code tables, regions, departments and units
        // make their abbreviations first, and the patients draw after them. Changing the order
        // would change every patient.
        WriteCodeTables(out);
        WriteRegions(out);
        WriteDepartments(out);
        WriteUnits(out);
        // The patients are generated in full before writing starts, because ids, inpatient numbers
        // and beds depend on sorting all of them.
        std::vector<PatientRow> patients = MakePatients();
        WritePatientsAndStays(out, patients);
        WriteMovesAndAges(out);
        std::cout << out.str();
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "make_demo_patients: " << e.what() << "\n";
        return 1;
    }
}
