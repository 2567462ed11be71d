#pragma once
// A vertical scroll list that keeps only the row widgets needed to fill its viewport (the
// visible count plus one) and binds them to data indices as the list scrolls: each time a
// row widget is given an index (0 .. count − 1) the bind handlers run with the widget and
// the index. Rows are copies of a prototype: a child kept inactive, or a template by
// resource path. Rows are placed from the top of the content; their x is left alone (the
// screens animate it).

#include <memory>
#include <string>
#include <vector>

#include "platform/uikit/ScrollRect.h"

namespace platform {

class Template;

class RecyclingList : public ScrollRect {
  public:
    struct Row {
        NodeHandle node;
        int index = -1;
    };

    NodeRef itemTemplate;          // e.g. "Viewport/Content/Item", kept inactive
    std::string itemTemplatePath;  // used when itemTemplate is empty
    float spacing = 0.0f;
    float paddingTop = 0.0f;
    float paddingBottom = 0.0f;
    UiEvent<Node*, int> onBind;

    RecyclingList() {
        horizontal = false;
        vertical = true;
    }

    // Sets the number of data rows, scrolls to the top and binds the visible rows.
    void SetTotalCount(int count);
    int TotalCount() const { return total_; }
    // Binds every created row again (the data changed).
    void RefreshCells();
    // Puts row `index` at the top of the viewport (as far as the content allows).
    void ScrollToIndex(int index);
    // The per-frame motion and the rebinding on scroll; off keeps the rows as they are.
    void SetUpdating(bool on) { SetEnabled(on); }

    const std::vector<Row>& Rows() const { return rows_; }
    int CreatedRowCount() const { return static_cast<int>(rows_.size()); }
    // The widget bound to a data index, if that row is created.
    Node* RowFor(int index) const;
    float RowStride() const;
    int VisibleCount() const;

    Component* CloneFor(Node&) const override;

  protected:
    void OnContentMoved() override { UpdateRows(false); }

  private:
    void UpdateRows(bool rebindAll);
    Node* MakeRow();
    float RowHeight() const;

    int total_ = 0;
    std::vector<Row> rows_;
    mutable std::shared_ptr<Template> template_;
    bool updating_ = false;
};

}  // namespace platform
