#ifndef VANTREL_MODEL_STOPCHECK_H
#define VANTREL_MODEL_STOPCHECK_H

#include <functional>
#include <ostream>
#include <streambuf>
#include <vector>

namespace vantrel::model {

// The question long work asks between batches: true when it must stop (Ctrl+C in Python). The
// argument is true for the last question, asked just before the work's results are put in place
// (an output file renamed over the old one): a check may answer the others from a recent answer
// to stay cheap, but must look afresh then, so that a stop asked for before that moment is never
// missed. An empty StopCheck never stops.
using StopCheck = std::function<bool(bool last)>;

// True when stop is set and answers true.
inline bool StopAsked(const StopCheck& stop, bool last = false) { return stop && stop(last); }

// An output stream that hands its bytes on to another stream in blocks of 256 KiB and asks stop
// after each block. Once stop answers true (or the other stream fails) it takes no more bytes: its
// writes fail, so that a writer of any length ends quickly. Finish() hands on what is left and
// asks stop the last time.
//
//     StoppableStream out(file.Stream(), stop);
//     WriteEverything(out);
//     if (!out.Finish()) ... stopped or failed: do not commit the file
class StoppableStream : public std::ostream {
public:
    StoppableStream(std::ostream& target, StopCheck stop);
    StoppableStream(const StoppableStream&) = delete;
    StoppableStream& operator=(const StoppableStream&) = delete;
    ~StoppableStream() override = default;

    // Hands on the bytes still held and asks stop with last = true; true when every byte went to
    // the target and nobody asked to stop.
    bool Finish();
    // True once stop answered true.
    bool Stopped() const { return buffer.stopped; }

private:
    class Buffer : public std::streambuf {
    public:
        Buffer(std::ostream& target, StopCheck stop);
        bool Pass(bool last);
        std::ostream& target;
        StopCheck stop;
        std::vector<char> block;
        bool stopped = false;

    protected:
        int_type overflow(int_type c) override;
        int sync() override;
    };
    Buffer buffer;
};

}  // namespace vantrel::model

#endif
