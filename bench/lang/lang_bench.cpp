// Abbreviating a list of ten thousand names, measured against transliterating each name
// afresh (the work the per-character cache saves), and money texts against the plain
// two-decimal text of the same amounts.

#include <benchmark/benchmark.h>
#include <unicode/translit.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/common/ratio.h"
#include "host/lang/abbreviation.h"
#include "host/lang/money_text.h"

namespace {

// Number of generated names, and also the number of money amounts that Amounts builds.
constexpr int kNames = 10000;

// Splits text into three-byte pieces, one per character. This holds only when every character
// takes three bytes in UTF-8, as the characters of the strings passed here do; a shorter tail
// would be kept as a piece of its own.
std::vector<std::string> Characters(const std::string& text) {
    std::vector<std::string> out;
    for (size_t i = 0; i < text.size(); i += 3) out.push_back(text.substr(i, 3));
    return out;
}

// Deterministic names of two or three characters from common surnames and given-name
// characters.
const std::vector<std::string>& Names() {
    // Built on first call and kept, and the fixed seed below makes every run produce the same
    // list.
    static const std::vector<std::string> names = [] {
        const auto surnames = Characters(
            "王李张刘陈杨黄赵吴周徐孙马朱胡郭何高林罗郑梁谢宋唐许韩冯邓曹彭曾肖田董袁潘于蒋蔡"
            "余杜叶程苏魏吕丁任沈姚卢姜崔钟谭陆汪范金石廖贾夏韦付方白邹孟熊秦邱江尹薛闫段雷侯");
        const auto given = Characters(
            "伟芳娜秀英敏静丽强磊军洋勇艳杰娟涛明超兰霞平刚桂华建国文辉玉萍红鹏飞斌宇浩凯"
            "晨晓欣怡佳琪梓涵子轩雨泽思博雪梅婷海波志刚云龙春燕丹凤兵瑞祥德福荣庆春生");
        std::vector<std::string> out;
        unsigned state = 12345;
        // A linear congruential step on an unsigned state, wrapping modulo 2^32, with the low 16
        // bits dropped before the remainder. Each call advances the state, so reordering calls
        // changes every later name.
        auto next = [&state](size_t n) {
            state = state * 1103515245u + 12345u;
            return (state >> 16) % n;
        };
        for (int i = 0; i < kNames; ++i) {
            std::string name = surnames[next(surnames.size())] + given[next(given.size())];
            // Two of the three remainders are non-zero, so about two thirds of the names get a
            // third character.
            if (next(3) != 0) name += given[next(given.size())];
            out.push_back(std::move(name));
        }
        return out;
    }();
    return names;
}

qm::host::AbbreviationService& Service() {
    static qm::host::AbbreviationService service;
    return service;
}

void BM_PinyinInitials(benchmark::State& state) {
    // The service is fetched before the timed loop, so building it on first use is not counted.
    auto& service = Service();
    for (auto _ : state) {
        for (const auto& name : Names()) benchmark::DoNotOptimize(service.Abbreviation(name, 1));
    }
}

void BM_WubiInitials(benchmark::State& state) {
    auto& service = Service();
    for (auto _ : state) {
        for (const auto& name : Names()) benchmark::DoNotOptimize(service.Abbreviation(name, 2));
    }
}

// The transliterator is created once, outside the timed loop. Each round then converts every name
// from UTF-8 and transliterates it in place, with nothing reused between names.
void BM_TransliterateEachName(benchmark::State& state) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Transliterator> t(
        icu::Transliterator::createInstance("Han-Latin; Latin-ASCII", UTRANS_FORWARD, status));
    for (auto _ : state) {
        for (const auto& name : Names()) {
            icu::UnicodeString text = icu::UnicodeString::fromUTF8(name);
            t->transliterate(text);
            benchmark::DoNotOptimize(text.length());
        }
    }
}

// Spreads the scaled amounts with a multiplier of 7919 and a small offset. For i = 1 the value is
// 79,190,037, and even the largest, 791,821,179,963 at i = 9999, stays below the modulus of 10^12,
// so the remainder never wraps.
std::vector<qm::Currency> Amounts() {
    std::vector<qm::Currency> out;
    for (int i = 0; i < kNames; ++i) {
        out.push_back(qm::Currency::FromScaled((static_cast<int64_t>(i) * 7919 * 10000 + i * 37) %
                                               (int64_t{100000000} * 10000)));
    }
    return out;
}

void BM_MoneyCapital(benchmark::State& state) {
    // Both money benchmarks build the same amounts before timing, so they format identical inputs.
    const auto amounts = Amounts();
    for (auto _ : state) {
        for (auto a : amounts) benchmark::DoNotOptimize(qm::host::FormatMoneyText(2, a));
    }
}

void BM_MoneyFixedText(benchmark::State& state) {
    const auto amounts = Amounts();
    for (auto _ : state) {
        for (auto a : amounts) benchmark::DoNotOptimize(a.FixedText(2));
    }
}

BENCHMARK(BM_PinyinInitials);
BENCHMARK(BM_WubiInitials);
BENCHMARK(BM_TransliterateEachName);
BENCHMARK(BM_MoneyCapital);
BENCHMARK(BM_MoneyFixedText);

}  // namespace

int main(int argc, char** argv) {
    qm::bench::RegisterRatio("pinyin_initials_vs_transliteration", "BM_PinyinInitials",
                             "BM_TransliterateEachName");
    qm::bench::RegisterRatio("wubi_initials_vs_transliteration", "BM_WubiInitials",
                             "BM_TransliterateEachName");
    qm::bench::RegisterRatio("money_capital_vs_fixed_text", "BM_MoneyCapital", "BM_MoneyFixedText");
    return qm::bench::Main(argc, argv);
}
