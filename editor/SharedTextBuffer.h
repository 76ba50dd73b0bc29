#ifndef VANTREL_EDITOR_SHAREDTEXTBUFFER_H
#define VANTREL_EDITOR_SHAREDTEXTBUFFER_H

#include <mutex>
#include <streambuf>
#include <string>

// A stream buffer that one thread writes to while another empties it. The editor points
// std::cout at one while a generation runs on a worker thread: the generator's messages collect
// here, and the window takes them and appends them to its message pane on its own thread, the
// only one that may touch the pane.
class SharedTextBuffer : public std::streambuf {
public:
    // Takes the whole lines written so far (up to the last line end); an unfinished line stays.
    std::string TakeLines();
    // Takes everything written so far.
    std::string TakeAll();

protected:
    int overflow(int ch) override;
    std::streamsize xsputn(const char* text, std::streamsize length) override;

private:
    std::mutex mutex;
    std::string text;  // written and not yet taken
};

#endif
