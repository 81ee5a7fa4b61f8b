#pragma once
// Which way a run reads: the data files of a pack, or the blocks of a
// packed file in an unpack. The run that makes a checker or a reporter
// says so.

enum class CheckDirection { Pack, Unpack };
