/*
 * Compiles a filter text into a tree of nodes and runs it over the rows of a memory table's
 * columns. The Parser reads tokens one at a time and descends from `or` to `and` to `not` and
 * parentheses down to single comparisons. Each comparison becomes a leaf bound to one Column, with
 * its literal converted once to that column's storage form, so rows are tested without any
 * parsing. FilterExpr keeps the text and the root: Matches tests one row, and Select narrows a row
 * list in place. The leaves point into the columns vector given to Compile, so that vector must
 * stay in place while the expression is used.
 */
#include "platform/memtable/filter_expr.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/memtable/column.h"
#include "platform/memtable/field.h"
#include "platform/memtable/text_match.h"
#include "platform/text/error.h"
#include "platform/text/strings.h"
#include "platform/text/variant.h"

namespace qm {

// Every node answers for one row (Eval) and for a list of rows at once (Select): a whole view
// is filtered node by node in tight loops, `and` narrowing the list as it goes and `or` asking
// each further alternative only about the rows still unmatched, so no row is tested more often
// than a hand-written loop with short-circuit conditions would.
struct FilterExpr::Node {
    virtual ~Node() = default;
    // True when the row satisfies the node; Select must keep exactly the rows for which this
    // holds.
    virtual bool Eval(uint32_t row) const = 0;
    // Writes the rows of in[0..n) that satisfy the node to out, in order; out may be in.
    virtual size_t Select(const uint32_t* in, size_t n, uint32_t* out) const = 0;
    // Rough work per row, in units of one number comparison: the parts of an `and` or an `or`
    // run cheapest first, so the costly text matches meet only the rows the cheap tests leave.
    virtual int Cost() const { return 1; }
};

namespace {

using NodePtr = std::unique_ptr<FilterExpr::Node>;

// The six comparisons the filter language can write; `<>` and `!=` both map to Ne.
enum class Op { Eq, Ne, Lt, Gt, Le, Ge };

// Swaps direction so a comparison written literal first turns into one with the field first: `5 <
// Qty` becomes `Qty > 5`. Eq and Ne read the same both ways and pass through.
Op Mirror(Op op) {
    switch (op) {
        case Op::Lt:
            return Op::Gt;
        case Op::Gt:
            return Op::Lt;
        case Op::Le:
            return Op::Ge;
        case Op::Ge:
            return Op::Le;
        default:
            return op;
    }
}

// Builds all six tests from `==` and `<` alone, so T needs only those two. For example, Le is !(b
// < a): with a = 3 and b = 3 it gives true.
template <class T>
inline bool Apply(Op op, const T& a, const T& b) {
    switch (op) {
        case Op::Eq:
            return a == b;
        case Op::Ne:
            return !(a == b);
        case Op::Lt:
            return a < b;
        case Op::Gt:
            return b < a;
        case Op::Le:
            return !(b < a);
        case Op::Ge:
            return !(a < b);
    }
    return false;
}

// Applies op to a three-way result against zero: a CompareFolded result of -1 under Lt gives -1 <
// 0, which is true.
inline bool ApplyThree(Op op, int c) { return Apply(op, c, 0); }

// A condition on one row; D::Test is called directly inside the loop.
template <class D>
struct Leaf : FilterExpr::Node {
    // The static cast reaches D::Test without a virtual call, both here and in the Select loop.
    bool Eval(uint32_t row) const final { return static_cast<const D*>(this)->Test(row); }
    size_t Select(const uint32_t* in, size_t n, uint32_t* out) const final {
        const D& self = *static_cast<const D*>(this);
        // k never passes i, so each in[i] is read before out[k] is written, which is what lets out
        // be the same array as in.
        size_t k = 0;
        for (size_t i = 0; i < n; ++i) {
            uint32_t r = in[i];
            if (self.Test(r)) out[k++] = r;
        }
        return k;
    }
};

// The cost of a group is the sum of its parts, so a group holding one text match sorts after plain
// number tests.
int CostOfParts(const std::vector<NodePtr>& parts) {
    int total = 0;
    for (const auto& p : parts) total += p->Cost();
    return total;
}

// Conditions have no side effects, so their order changes nothing but the time taken.
void CheapestFirst(std::vector<NodePtr>& parts) {
    // A stable sort keeps the written order among parts of equal cost.
    std::stable_sort(parts.begin(), parts.end(),
                     [](const NodePtr& a, const NodePtr& b) { return a->Cost() < b->Cost(); });
}

// Matches only when every part matches; Select feeds each part the survivors of the part before.
struct AndNode : FilterExpr::Node {
    std::vector<NodePtr> parts;
    int Cost() const override { return CostOfParts(parts); }
    bool Eval(uint32_t row) const override {
        for (const auto& p : parts)
            if (!p->Eval(row)) return false;
        return true;
    }
    size_t Select(const uint32_t* in, size_t n, uint32_t* out) const override {
        // After the first part, in points at out, so the later parts filter in place. The loop
        // stops as soon as no row is left.
        for (size_t i = 0; i < parts.size() && n > 0; ++i) {
            n = parts[i]->Select(in, n, out);
            in = out;
        }
        // With no parts every row passes, so the input is copied unless it is already in place.
        if (parts.empty() && in != out) std::copy(in, in + n, out);
        return n;
    }
};

// Matches when any part matches; Select hands each later part only the rows that no earlier part
// took.
struct OrNode : FilterExpr::Node {
    std::vector<NodePtr> parts;
    int Cost() const override { return CostOfParts(parts); }
    bool Eval(uint32_t row) const override {
        for (const auto& p : parts)
            if (p->Eval(row)) return true;
        return false;
    }
    size_t Select(const uint32_t* in, size_t n, uint32_t* out) const override {
        // Scratch lists live on between calls: a view of 100,000 rows is filtered again and
        // again as the user types, and fresh buffers that size cost more than the tests.
        hit_.assign(n, 0);
        // hit_ marks positions of `in` already matched, rest_ holds the rows still unmatched,
        // where_ maps each rest_ entry back to its position in `in`, and found_ receives a part's
        // picks.
        rest_.assign(in, in + n);
        where_.resize(n);
        found_.resize(n);
        // At the start every row is unmatched, and each sits at its own position.
        for (size_t i = 0; i < n; ++i) where_[i] = static_cast<uint32_t>(i);
        size_t left = n;
        for (const auto& p : parts) {
            if (left == 0) break;
            // Stops early once every row has matched, so the remaining parts are never asked.
            size_t m = p->Select(rest_.data(), left, found_.data());
            // `found` is an ordered subsequence of `rest`: mark it and keep the others.
            size_t j = 0, keep = 0;
            for (size_t i = 0; i < left; ++i) {
                // A merge walk: with rest = [4, 7, 9] and found = [7], row 7 is marked, and rest
                // shrinks to [4, 9] with its where_ entries moved along.
                if (j < m && rest_[i] == found_[j]) {
                    hit_[where_[i]] = 1;
                    ++j;
                } else {
                    rest_[keep] = rest_[i];
                    where_[keep] = where_[i];
                    ++keep;
                }
            }
            left = keep;
        }
        // Output goes in the order of `in`, not in the order the parts matched. Since k ≤ i, out
        // may be in.
        size_t k = 0;
        for (size_t i = 0; i < n; ++i)
            if (hit_[i]) out[k++] = in[i];
        return k;
    }

private:
    mutable std::vector<uint8_t> hit_;
    mutable std::vector<uint32_t> rest_, found_, where_;
};

// Inverts its child: Eval negates it, and Select keeps the rows the child's selection leaves out.
struct NotNode : FilterExpr::Node {
    NodePtr c;
    bool Eval(uint32_t row) const override { return !c->Eval(row); }
    int Cost() const override { return c->Cost(); }
    size_t Select(const uint32_t* in, size_t n, uint32_t* out) const override {
        // The child writes into yes_ rather than out, because the walk below still needs `in`
        // unchanged, and out may be in.
        yes_.resize(n);
        size_t m = c->Select(in, n, yes_.data());
        size_t j = 0, k = 0;
        for (size_t i = 0; i < n; ++i) {
            // The child's picks are an ordered subsequence of in, so one pass pairs them off and
            // emits all the other rows.
            if (j < m && in[i] == yes_[j])
                ++j;
            else
                out[k++] = in[i];
        }
        return k;
    }

private:
    mutable std::vector<uint32_t> yes_;
};

// The result of a condition that names no field, settled while parsing, such as `1 = 1` or `null
// is null`.
struct ConstNode : Leaf<ConstNode> {
    bool value;
    explicit ConstNode(bool v) : value(v) {}
    bool Test(uint32_t) const { return value; }
};
// want_null is true for `is null` and `= null`, and false for `is not null` and `<> null`.
struct NullTest : Leaf<NullTest> {
    const Column* col;
    bool want_null;
    NullTest(const Column* c, bool w) : col(c), want_null(w) {}
    bool Test(uint32_t row) const { return col->IsNull(row) == want_null; }
};
// A Boolean field written alone as a condition, such as `Paid` or `not Paid`; a null counts as
// false.
struct BoolFieldNode : Leaf<BoolFieldNode> {
    const Column* col;
    explicit BoolFieldNode(const Column* c) : col(c) {}
    bool Test(uint32_t row) const { return !col->IsNull(row) && col->Bool(row); }
};

// Get reads the row as T, and k is the literal already in that type. A null row never matches, not
// even under `<>`.
template <class Get, class T>
struct CmpNode : Leaf<CmpNode<Get, T>> {
    const Column* col;
    Op op;
    T k;
    CmpNode(const Column* c, Op o, T v) : col(c), op(o), k(v) {}
    bool Test(uint32_t row) const {
        return !col->IsNull(row) && Apply(op, static_cast<T>(Get()(*col, row)), k);
    }
};
// Widens to int64 so the literal is never narrowed to fit the column.
struct GetI32 {
    int64_t operator()(const Column& c, uint32_t r) const { return c.Int32(r); }
};
struct GetI64 {
    int64_t operator()(const Column& c, uint32_t r) const { return c.Int64(r); }
};
// Used when the literal has a fraction: with Qty > 2.5, a stored 3 passes and a stored 2 does not.
struct GetI32D {
    double operator()(const Column& c, uint32_t r) const { return c.Int32(r); }
};
struct GetI64D {
    double operator()(const Column& c, uint32_t r) const { return static_cast<double>(c.Int64(r)); }
};
struct GetF64 {
    double operator()(const Column& c, uint32_t r) const { return c.Double(r); }
};
// Maps false and true to 0 and 1, so ordering treats false as less than true.
struct GetBool {
    int64_t operator()(const Column& c, uint32_t r) const { return c.Bool(r) ? 1 : 0; }
};

// Cost 4: text compares cost more than number compares but far less than formatting values. Eq and
// Ne use EqualFolded, and the ordering tests use the sign of CompareFolded.
struct TextCmp : Leaf<TextCmp> {
    const Column* col;
    Op op;
    std::string k;
    TextCmp(const Column* c, Op o, std::string v) : col(c), op(o), k(std::move(v)) {}
    int Cost() const override { return 4; }
    bool Test(uint32_t row) const {
        if (col->IsNull(row)) return false;
        std::string_view t = col->Text(row);
        if (op == Op::Eq) return EqualFolded(t, k, true);
        if (op == Op::Ne) return !EqualFolded(t, k, true);
        return ApplyThree(op, CompareFolded(t, k, true));
    }
};

struct LikeNode : Leaf<LikeNode> {
    const Column* col;
    LikePattern pattern;
    bool negate;
    bool text;
    LikeNode(const Column* c, std::string_view p, bool n)
        : col(c), pattern(p, true), negate(n), text(c->GetStorage() == Storage::Text) {}
    // Formatting a value to text for each row is what makes non-text columns cost 64 rather than
    // 8.
    int Cost() const override { return text ? 8 : 64; }
    bool Test(uint32_t row) const {
        if (col->IsNull(row)) return false;
        bool m = text ? pattern.Matches(col->Text(row)) : pattern.Matches(TextForm(row));
        // `not like` flips the match but still rejects null rows, which were refused above.
        return m != negate;
    }
    // Date fields match against DateText; other types use the Variant text form.
    std::string TextForm(uint32_t row) const {
        Variant v = col->Get(row);
        if (col->Type() == FieldType::Date) return v.AsDateTime().DateText();
        return v.AsText();
    }
};

// Two fields compared with each other: rare, so values go through Variant.
struct FieldFieldCmp : Leaf<FieldFieldCmp> {
    const Column* a;
    const Column* b;
    Op op;
    FieldFieldCmp(const Column* x, const Column* y, Op o) : a(x), b(y), op(o) {}
    int Cost() const override { return 64; }
    bool Test(uint32_t row) const {
        // A null on either side never matches.
        if (a->IsNull(row) || b->IsNull(row)) return false;
        try {
            // An exception from Compare is caught so the filter goes on past rows of mismatched
            // kinds, instead of aborting the whole scan.
            return ApplyThree(op, Variant::Compare(a->Get(row), b->Get(row), true));
        } catch (const Error&) {
            return false;  // values of kinds that do not compare (a name with a number)
        }
    }
};

// ---- Tokens.

enum class Tok { End, Ident, Number, Text, LParen, RParen, Op, Minus };

// pos is kept so that error messages can point at the token.
struct Token {
    Tok kind = Tok::End;
    std::string text;  // identifier, number as written, text value, operator
    size_t pos = 0;    // 0-based byte offset
};

// Caps the recursion that ParseNot tracks in depth_.
constexpr int kMaxFilterNesting = 128;

// A recursive descent parser: tok_ holds the current token, and p_ is the offset just past it.
class Parser {
public:
    Parser(std::string_view text, const std::vector<Field*>& fields,
           const std::vector<Column>& columns)
        : src_(text), fields_(fields), columns_(columns) {
        // Loads the first token, so tok_ always holds the token under consideration.
        Advance();
    }

    // Anything left after a full expression is an error: in `a = 1 b`, parsing fails at `b`.
    NodePtr ParseAll() {
        NodePtr n = ParseOr();
        if (tok_.kind != Tok::End) Fail("unexpected '" + tok_.text + "'", tok_.pos);
        return n;
    }

private:
    struct Operand {
        enum Kind { FieldRef, Literal, Null } kind = Literal;
        int field = -1;
        Variant value;        // Int64 / Float for numbers, Text, Boolean
        std::string written;  // the literal as it stands in the text
        bool number = false;
        size_t pos = 0;
    };

    // Positions are reported from 1, so a fault at offset 0 is shown as position 1.
    [[noreturn]] void Fail(const std::string& what, size_t pos) const {
        throw Error("Invalid filter \"" + std::string(src_) + "\": " + what + " at position " +
                    std::to_string(pos + 1));
    }
    [[noreturn]] void FailValue(const Operand& lit, const Field& f) const {
        throw Error("Invalid filter \"" + std::string(src_) + "\": '" + lit.written +
                    "' is not a valid value for field '" + f.Name() + "'");
    }

    // Bytes of 0x80 and above count as letters, so names in non-ASCII text pass through byte by
    // byte.
    static bool IsIdentStart(unsigned char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c >= 0x80;
    }
    static bool IsIdentChar(unsigned char c) { return IsIdentStart(c) || (c >= '0' && c <= '9'); }

    // Every byte up to and including the space is skipped, control characters too.
    void Advance() {
        while (p_ < src_.size() && static_cast<unsigned char>(src_[p_]) <= ' ') ++p_;
        tok_ = Token{};
        tok_.pos = p_;
        if (p_ >= src_.size()) return;
        unsigned char c = static_cast<unsigned char>(src_[p_]);
        if (IsIdentStart(c)) {
            size_t s = p_;
            while (p_ < src_.size() && IsIdentChar(static_cast<unsigned char>(src_[p_]))) ++p_;
            tok_.kind = Tok::Ident;
            tok_.text = std::string(src_.substr(s, p_ - s));
        } else if (c == '[') {
            // A bracketed name runs to the first `]` and may hold spaces or operator signs; it has
            // no escape for `]` itself.
            size_t end = src_.find(']', p_ + 1);
            if (end == std::string_view::npos) Fail("missing ']'", p_);
            tok_.kind = Tok::Ident;
            tok_.text = std::string(src_.substr(p_ + 1, end - p_ - 1));
            p_ = end + 1;
        } else if ((c >= '0' && c <= '9') || (c == '.' && p_ + 1 < src_.size() &&
                                              src_[p_ + 1] >= '0' && src_[p_ + 1] <= '9')) {
            // Digits with an optional fraction; `.5` and `1.` are both numbers. An exponent is not
            // read, so `1e5` fails as malformed.
            size_t s = p_;
            while (p_ < src_.size() && src_[p_] >= '0' && src_[p_] <= '9') ++p_;
            if (p_ < src_.size() && src_[p_] == '.') {
                ++p_;
                while (p_ < src_.size() && src_[p_] >= '0' && src_[p_] <= '9') ++p_;
            }
            // A letter, digit or underscore right after the number, as in `12abc`, is refused
            // rather than split into two tokens.
            if (p_ < src_.size() && IsIdentChar(static_cast<unsigned char>(src_[p_])))
                Fail("malformed number", s);
            tok_.kind = Tok::Number;
            tok_.text = std::string(src_.substr(s, p_ - s));
        } else if (c == '\'') {
            // A doubled quote inside the text stands for one quote: `'it''s'` yields `it's`.
            std::string value;
            size_t s = p_++;
            for (;;) {
                if (p_ >= src_.size()) Fail("unterminated text", s);
                if (src_[p_] == '\'') {
                    if (p_ + 1 < src_.size() && src_[p_ + 1] == '\'') {
                        value += '\'';
                        p_ += 2;
                        continue;
                    }
                    ++p_;
                    break;
                }
                value += src_[p_++];
            }
            tok_.kind = Tok::Text;
            tok_.text = std::move(value);
        } else if (c == '(' || c == ')') {
            // The token text is kept so error messages can quote it.
            tok_.kind = c == '(' ? Tok::LParen : Tok::RParen;
            tok_.text = std::string(1, static_cast<char>(c));
            ++p_;
        } else if (c == '-') {
            // Minus is its own token; ParseOperand accepts it only in front of a number.
            tok_.kind = Tok::Minus;
            tok_.text = std::string(1, '-');
            ++p_;
        } else if (c == '=' || c == '<' || c == '>' || c == '!') {
            // One sign, optionally followed by `=`, or `<` followed by `>`. So `==` becomes one
            // token that ToOp refuses, and `=>` splits into `=` and `>`.
            size_t s = p_++;
            if (p_ < src_.size() && (src_[p_] == '=' || (c == '<' && src_[p_] == '>'))) ++p_;
            tok_.kind = Tok::Op;
            tok_.text = std::string(src_.substr(s, p_ - s));
            // A lone `!` is refused; only `!=` is an operator.
            if (tok_.text == "!") Fail("unexpected '!'", s);
        } else {
            // Quotes the whole character starting at p_, as NextCharEnd bounds it, rather than a
            // single byte.
            size_t end = NextCharEnd(src_, p_);
            Fail("unexpected '" + std::string(src_.substr(p_, end - p_)) + "'", p_);
        }
    }

    bool IsKeyword(const char* word) const {
        // A bracketed name is an Ident too, so `[and]` is still read as the keyword.
        return tok_.kind == Tok::Ident && SameText(tok_.text, word);
    }

    bool PeekKeywordAfter(const char* word) {
        // Looks one token ahead without consuming: used for "not like".
        size_t save_p = p_;
        Token save = tok_;
        Advance();
        bool yes = IsKeyword(word);
        // Restores both the offset and the token, so the lookahead leaves no trace.
        p_ = save_p;
        tok_ = save;
        return yes;
    }

    // `or` binds looser than `and`. A single part is returned as is, with no OrNode around it.
    NodePtr ParseOr() {
        NodePtr first = ParseAnd();
        if (!IsKeyword("or")) return first;
        auto n = std::make_unique<OrNode>();
        n->parts.push_back(std::move(first));
        while (IsKeyword("or")) {
            Advance();
            n->parts.push_back(ParseAnd());
        }
        CheapestFirst(n->parts);
        return n;
    }

    // The same shape as ParseOr, one level tighter.
    NodePtr ParseAnd() {
        NodePtr first = ParseNot();
        if (!IsKeyword("and")) return first;
        auto n = std::make_unique<AndNode>();
        n->parts.push_back(std::move(first));
        while (IsKeyword("and")) {
            Advance();
            n->parts.push_back(ParseNot());
        }
        CheapestFirst(n->parts);
        return n;
    }

    // "not" and parentheses are read recursively (and so are the nodes they build, when they are
    // matched and freed): deeper nesting than a person writes is refused before it can exhaust
    // the stack.
    NodePtr ParseNot() {
        // Checked before recursing; an error is thrown rather than letting recursion go deeper.
        if (depth_ == kMaxFilterNesting)
            Fail("nesting deeper than " + std::to_string(kMaxFilterNesting) + " levels", tok_.pos);
        ++depth_;
        NodePtr n = ParseNestable();
        --depth_;
        return n;
    }

    // `not` takes a single nestable, so `not a = 1 and b = 2` reads as `(not a = 1) and b = 2`.
    // Parentheses add no node of their own.
    NodePtr ParseNestable() {
        if (IsKeyword("not")) {
            Advance();
            auto n = std::make_unique<NotNode>();
            n->c = ParseNot();
            return n;
        }
        if (tok_.kind == Tok::LParen) {
            Advance();
            NodePtr inner = ParseOr();
            if (tok_.kind != Tok::RParen) {
                if (tok_.kind == Tok::End) Fail("missing ')'", tok_.pos);
                Fail("expected ')' instead of '" + tok_.text + "'", tok_.pos);
            }
            Advance();
            return inner;
        }
        return ParseComparison();
    }

    // Reads one field, literal or null and consumes it; the kind decides how the comparison is
    // built.
    Operand ParseOperand() {
        Operand o;
        o.pos = tok_.pos;
        bool minus = false;
        if (tok_.kind == Tok::Minus) {
            minus = true;
            Advance();
            if (tok_.kind != Tok::Number) Fail("expected a number after '-'", tok_.pos);
        }
        switch (tok_.kind) {
            case Tok::Number: {
                // The minus is folded into the written form, so `-5` parses as one negative
                // literal.
                o.written = (minus ? "-" : "") + tok_.text;
                o.number = true;
                int64_t i = 0;
                // A number without a point becomes Int64 when it parses as one; otherwise, for
                // example with a fraction or when too large for int64, it becomes a double.
                if (tok_.text.find('.') == std::string::npos && TryParseInteger(o.written, i)) {
                    o.value = Variant(i);
                } else {
                    double d = 0;
                    if (!TryParseFloat(o.written, d)) Fail("malformed number", o.pos);
                    o.value = Variant(d);
                }
                break;
            }
            case Tok::Text:
                o.written = tok_.text;
                o.value = Variant(tok_.text);
                break;
            case Tok::Ident:
                // null, true and false are words, not field names; a field with one of these names
                // cannot be referenced.
                if (SameText(tok_.text, "null")) {
                    o.kind = Operand::Null;
                } else if (SameText(tok_.text, "true") || SameText(tok_.text, "false")) {
                    o.written = tok_.text;
                    o.value = Variant(SameText(tok_.text, "true"));
                } else if (IsReserved(tok_.text)) {
                    Fail("expected a field or a value instead of '" + tok_.text + "'", tok_.pos);
                } else {
                    o.kind = Operand::FieldRef;
                    // The first field whose name SameText accepts; when none does, the filter is
                    // refused and the field is named.
                    o.field = FindField(tok_.text);
                    if (o.field < 0)
                        throw Error("Invalid filter \"" + std::string(src_) + "\": field '" +
                                    tok_.text + "' not found");
                }
                break;
            // Fail does not return, so this case never falls into the next.
            case Tok::End:
                Fail("expression incomplete", tok_.pos);
            default:
                Fail("expected a field or a value instead of '" + tok_.text + "'", tok_.pos);
        }
        Advance();
        return o;
    }

    static bool IsReserved(const std::string& w) {
        for (const char* k : {"and", "or", "not", "like", "is"})
            if (SameText(w, k)) return true;
        return false;
    }

    int FindField(const std::string& name) const {
        for (size_t i = 0; i < fields_.size(); ++i)
            if (SameText(fields_[i]->Name(), name)) return static_cast<int>(i);
        return -1;
    }

    // Checks in order: `is [not] null`, then `[not] like`, then an operator, and finally a bare
    // Boolean field.
    NodePtr ParseComparison() {
        Operand left = ParseOperand();
        if (IsKeyword("is")) {
            Advance();
            bool negate = false;
            if (IsKeyword("not")) {
                negate = true;
                Advance();
            }
            if (!IsKeyword("null")) Fail("expected 'null' after 'is'", tok_.pos);
            Advance();
            return MakeNullTest(left, !negate);
        }
        bool negate_like = false;
        // The lookahead leaves a `not` that is not followed by `like` unconsumed, so the error
        // names it.
        if (IsKeyword("not") && PeekKeywordAfter("like")) {
            Advance();
            negate_like = true;
        }
        if (IsKeyword("like")) {
            Advance();
            Operand right = ParseOperand();
            return MakeLike(left, right, negate_like);
        }
        if (tok_.kind == Tok::Op) {
            Op op = ToOp(tok_.text, tok_.pos);
            Advance();
            Operand right = ParseOperand();
            return MakeComparison(left, op, right);
        }
        if (left.kind == Operand::FieldRef && fields_[left.field]->Type() == FieldType::Boolean)
            return std::make_unique<BoolFieldNode>(&columns_[left.field]);
        if (tok_.kind == Tok::End) Fail("expression incomplete", tok_.pos);
        Fail("expected a comparison instead of '" + tok_.text + "'", tok_.pos);
    }

    // Anything else that the tokenizer passed, such as `==`, ends up here.
    Op ToOp(const std::string& s, size_t pos) const {
        if (s == "=") return Op::Eq;
        if (s == "<>" || s == "!=") return Op::Ne;
        if (s == "<") return Op::Lt;
        if (s == ">") return Op::Gt;
        if (s == "<=") return Op::Le;
        if (s == ">=") return Op::Ge;
        Fail("unknown operator '" + s + "'", pos);
    }

    // A literal side is settled now: `null is null` gives true, and `5 is null` gives false.
    NodePtr MakeNullTest(const Operand& o, bool want_null) {
        if (o.kind == Operand::FieldRef)
            return std::make_unique<NullTest>(&columns_[o.field], want_null);
        return std::make_unique<ConstNode>((o.kind == Operand::Null) == want_null);
    }

    NodePtr MakeLike(const Operand& left, const Operand& right, bool negate) {
        // The pattern must be a text or a number literal; a field, null or Boolean is refused.
        if (right.kind != Operand::Literal || right.value.Type() == VarType::Boolean)
            Fail("expected a pattern after 'like'", right.pos);
        // The written form is used, so a numeric pattern like `1.50` keeps its digits.
        std::string pattern = right.written;
        if (left.kind == Operand::FieldRef)
            return std::make_unique<LikeNode>(&columns_[left.field], pattern, negate);
        // A null left side never matches, with or without `not`, just as null rows never match in
        // LikeNode.
        if (left.kind == Operand::Null) return std::make_unique<ConstNode>(false);
        return std::make_unique<ConstNode>(
            LikePattern(pattern, true).Matches(left.value.AsText()) != negate);
    }

    NodePtr MakeComparison(const Operand& left, Op op, const Operand& right) {
        // `= null` and `<> null` work as `is null` and `is not null`; the ordering operators are
        // refused.
        if (left.kind == Operand::Null || right.kind == Operand::Null) {
            if (op != Op::Eq && op != Op::Ne)
                Fail("null can only be compared with = or <>", right.pos);
            const Operand& other = left.kind == Operand::Null ? right : left;
            return MakeNullTest(other, op == Op::Eq);
        }
        if (left.kind == Operand::FieldRef && right.kind == Operand::FieldRef)
            return std::make_unique<FieldFieldCmp>(&columns_[left.field], &columns_[right.field],
                                                   op);
        if (left.kind == Operand::Literal && right.kind == Operand::FieldRef)
            return MakeFieldLiteral(right, Mirror(op), left);
        if (left.kind == Operand::FieldRef) return MakeFieldLiteral(left, op, right);
        // Two literals are compared once, here; kinds that do not compare are refused now rather
        // than on each row.
        int c = 0;
        try {
            c = Variant::Compare(left.value, right.value, true);
        } catch (const Error&) {
            Fail("'" + left.written + "' and '" + right.written + "' cannot be compared", left.pos);
        }
        return std::make_unique<ConstNode>(ApplyThree(op, c));
    }

    // Converts the literal once to the column's storage form and picks a leaf specialised for it.
    // A literal that does not fit gives an error naming the field.
    NodePtr MakeFieldLiteral(const Operand& f, Op op, const Operand& lit) {
        const Field& field = *fields_[f.field];
        const Column* col = &columns_[f.field];
        const Variant& v = lit.value;
        switch (col->GetStorage()) {
            case Storage::Text:
                // A number against a text field is compared as written, so `007` stays "007"
                // rather than becoming 7.
                if (lit.number) return std::make_unique<TextCmp>(col, op, lit.written);
                return std::make_unique<TextCmp>(col, op, v.AsText());
            case Storage::Bool: {
                bool b = false;
                try {
                    b = v.AsBoolean();
                } catch (const Error&) {
                    FailValue(lit, field);
                }
                return std::make_unique<CmpNode<GetBool, int64_t>>(col, op, b ? 1 : 0);
            }
            case Storage::Int32:
            case Storage::Int64: {
                bool i32 = col->GetStorage() == Storage::Int32;
                // Currency sits scaled in an integer column; the literal goes through Currency,
                // and its Scaled value is compared with the stored one.
                if (field.Type() == FieldType::Currency) {
                    Currency c;
                    if (v.Type() == VarType::Text) {
                        auto parsed = Currency::TryParse(v.Get<std::string>());
                        if (!parsed) FailValue(lit, field);
                        c = *parsed;
                    } else if (v.Type() == VarType::Int64) {
                        c = Currency::FromInt(v.Get<int64_t>());
                    } else if (v.Type() == VarType::Float) {
                        c = Currency::FromDouble(v.Get<double>());
                    } else {
                        FailValue(lit, field);
                    }
                    return std::make_unique<CmpNode<GetI64, int64_t>>(col, op, c.Scaled());
                }
                // whole keeps integer literals exact. A fraction, including one parsed from text
                // such as '2.5', switches to a double comparison.
                std::optional<int64_t> whole;
                double d = 0;
                if (v.Type() == VarType::Int64) {
                    whole = v.Get<int64_t>();
                } else if (v.Type() == VarType::Float) {
                    d = v.Get<double>();
                } else if (v.Type() == VarType::Text) {
                    int64_t i = 0;
                    if (TryParseInteger(v.Get<std::string>(), i))
                        whole = i;
                    else if (!TryParseFloat(v.Get<std::string>(), d))
                        FailValue(lit, field);
                } else {
                    FailValue(lit, field);
                }
                if (whole) {
                    if (i32) return std::make_unique<CmpNode<GetI32, int64_t>>(col, op, *whole);
                    return std::make_unique<CmpNode<GetI64, int64_t>>(col, op, *whole);
                }
                if (i32) return std::make_unique<CmpNode<GetI32D, double>>(col, op, d);
                return std::make_unique<CmpNode<GetI64D, double>>(col, op, d);
            }
            case Storage::Double: {
                // For date types, a text literal is parsed with DateTime::TryParse, while numbers
                // are taken as the raw stored double.
                bool is_date = field.Type() == FieldType::Date || field.Type() == FieldType::Time ||
                               field.Type() == FieldType::DateTime;
                double d = 0;
                if (v.Type() == VarType::Text) {
                    if (is_date) {
                        auto dt = DateTime::TryParse(v.Get<std::string>());
                        if (!dt) FailValue(lit, field);
                        d = dt->Value();
                    } else if (!TryParseFloat(v.Get<std::string>(), d)) {
                        FailValue(lit, field);
                    }
                } else if (v.Type() == VarType::Int64 || v.Type() == VarType::Float) {
                    d = v.AsFloat();
                } else {
                    FailValue(lit, field);
                }
                return std::make_unique<CmpNode<GetF64, double>>(col, op, d);
            }
        }
        // Reached only for storages that the switch does not list.
        FailValue(lit, field);
    }

    // A view into the text passed to Compile; the Parser lives only during that call.
    std::string_view src_;
    const std::vector<Field*>& fields_;
    const std::vector<Column>& columns_;
    size_t p_ = 0;
    Token tok_;
    int depth_ = 0;  // "not"s and parentheses open around the token
};

}  // namespace

FilterExpr::~FilterExpr() = default;

// Blank or empty text gives no root, and no root means every row matches.
std::unique_ptr<FilterExpr> FilterExpr::Compile(std::string_view text,
                                                const std::vector<Field*>& fields,
                                                const std::vector<Column>& columns) {
    std::unique_ptr<FilterExpr> expr(new FilterExpr());
    expr->text_ = std::string(text);
    if (!Trim(text).empty()) expr->root_ = Parser(text, fields, columns).ParseAll();
    return expr;
}

// With no root every row passes.
bool FilterExpr::Matches(uint32_t row) const { return !root_ || root_->Eval(row); }

void FilterExpr::Select(std::vector<uint32_t>& rows) const {
    if (!root_) return;
    // Filters in place: each node's Select allows out to be the same array as in, and the list
    // shrinks to the surviving count.
    rows.resize(root_->Select(rows.data(), rows.size(), rows.data()));
}

}  // namespace qm
