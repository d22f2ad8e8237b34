// marrowby-cli's training commands as plain functions (tools/cli/ registers them):
//
//   train [--seed S] [--generations G] [--population P] [--hidden H] [--survivors K]
//         [--deals D] [--hands N] [--hall N] [--threads T] [--max-minutes M]
//         [--out FILE] [--checkpoint FILE] [--resume] [--init FILE[,FILE...]]
//         [--field full|mixed|equity] [--quantile Q] [--penalty W] [--skews N] [--spread W]
//         [--assets DIR]
//   strength [--hands N] [--seed S] [--population FILE] [--threads T] [--assets DIR]
//            [--baseline NAME[,NAME...]] [--game-table] [--bot-cmd COMMAND] [--bot-timeout MS]
//            [--bot-startup MS]
//   personalities [--hands N] [--seed S] [--against BASELINE] [--population FILE]
//                 [--threads T] [--assets DIR]
//   graft --out FILE [--population FILE] [--slope C] [--chance X] [--continue-scale S]
//         [--assets DIR]
//
// Bad arguments give one line on the error stream and exit status 2.
#pragma once

#include "cli/CliCommands.h"

namespace marrowby {

int trainCommand(CliArgs args, CliIo& io);
int strengthCommand(CliArgs args, CliIo& io);
int personalitiesCommand(CliArgs args, CliIo& io);
int graftCommand(CliArgs args, CliIo& io);

CliSubcommand trainSubcommand();
CliSubcommand strengthSubcommand();
CliSubcommand personalitiesSubcommand();
CliSubcommand graftSubcommand();

} // namespace marrowby
