// marrowby-cli train, strength and personalities: the commands live with the trainer; here their
// progress lines are pushed to the terminal as they are written, since a run takes many minutes.
#include "Train.h"

#include "train/TrainCommands.h"

#include <cstdio>

namespace marrowby {

namespace {
template <int (*Command)(CliArgs, CliIo&)> int flushing(CliArgs args, CliIo& io) {
    CliIo live{[&](std::string_view text) {
                   io.out(text);
                   std::fflush(stdout);
               },
               io.err};
    return Command(args, live);
}
} // namespace

CliSubcommand trainCliSubcommand() {
    CliSubcommand c = trainSubcommand();
    c.run = &flushing<&trainCommand>;
    return c;
}

CliSubcommand strengthCliSubcommand() {
    CliSubcommand c = strengthSubcommand();
    c.run = &flushing<&strengthCommand>;
    return c;
}

CliSubcommand personalitiesCliSubcommand() {
    CliSubcommand c = personalitiesSubcommand();
    c.run = &flushing<&personalitiesCommand>;
    return c;
}

// Grafting takes a moment: nothing to push as it goes.
CliSubcommand graftCliSubcommand() {
    return graftSubcommand();
}

} // namespace marrowby
