#pragma once
// Fills the stage scene's static labels with localized text. Each label field is known by its field
// name; the key is that name (for an array field, the name followed by "[i]" for element i), except
// for a few fields whose texts are shared or numbered differently (KeyOf).
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/component.h"

namespace mk {

class Label;

class ScenePlayLang : public Component {
 public:
  // The key of a plain label field ("lblAskReviewOK" -> "AskReview_OK").
  static std::string KeyOf(std::string_view field);
  // The key of element `index` of an array field ("lblQuestTitle", 3 -> "lblQuestTitle[3]").
  static std::string KeyOf(std::string_view field, size_t index);

  // Fields in the order they are set.
  void AddLabel(std::string field, Label& label);
  void AddArray(std::string field, std::vector<Label*> labels);

  // Sets every label now (again after a language change, if wanted).
  void Apply();
  // When the scene starts, once its controllers have bound the fields.
  void Start() override { Apply(); }

  size_t fieldCount() const { return fields_.size(); }
  // Every key the labels are filled from, in order.
  std::vector<std::string> Keys() const;

 private:
  struct Field {
    std::string name;
    std::vector<Label*> labels;
    bool isArray = false;
  };
  std::vector<Field> fields_;
};

}  // namespace mk
