#ifndef VANTREL_EDITOR_SHAREDMESSAGESINK_H
#define VANTREL_EDITOR_SHAREDMESSAGESINK_H

#include <mutex>
#include <string>
#include <string_view>

#include "model/Messages.h"

namespace vantrel::editor {

// A message sink that one thread writes to while another empties it. A generation on the
// editor's worker thread writes its lines here, and the window takes them and appends them to
// its message pane on its own thread, the only one that may touch the pane.
class SharedMessageSink : public model::MessageSink {
public:
    void Write(model::MessageKind kind, std::string_view text) override;
    // Takes the whole lines written so far (up to the last line end); an unfinished line stays.
    std::string TakeLines();
    // Takes everything written so far.
    std::string TakeAll();

private:
    std::mutex mutex;
    std::string text;  // written and not yet taken
};

}  // namespace vantrel::editor

#endif
