#pragma once
// The find of the host's find dialog inside a grid view of the module: each call searches
// from the focused record forwards or backwards for a cell that fits the typed pattern and
// focuses it. The first search includes the focused record; later ones start beside it, until
// a search fails and the next one includes the focused record again.

#include <functional>
#include <string>

#include "api/dataset.h"
#include "data/find_view.h"

namespace qm {

// A window's own find: the view, the text and the flags of the dialog.
using FindProcedure = std::function<void(FindView& view, const std::string& text, bool match_case,
                                         bool forward, bool current_column_only)>;

class TQMFindEventAdapter : public RefObject<IQMFindEvent> {
public:
    // The view must outlive the host's references to the adapter.
    TQMFindEventAdapter(FindView& view, std::string title, FindProcedure find_proc = {});

    // With a find procedure the call goes to it. Otherwise the search above; its messages
    // ("内容为空，查找失败。", "已经到了末尾。", "已经到了顶部。", "没有找到内容 \"text\"") are
    // shown with the caption "提示" and end the run of searches. Errors answer kFail.
    Status Find(const std::string& text, bool match_case, bool forward,
                bool current_column_only) override;

    bool Searched() const { return searched_; }
    const std::string& Title() const { return title_; }

private:
    void Search(std::string text, bool match_case, bool forward, bool current_column_only);
    bool Matches(int record, const std::string& pattern, bool match_case, bool current_column_only);
    void Report(const std::string& message);

    FindView& view_;
    std::string title_;
    FindProcedure find_proc_;
    bool searched_ = false;
};

}  // namespace qm
