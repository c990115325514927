#!/usr/bin/perl
# Sets the two times in an MSI's summary information (created, last saved),
# which msitools always stamps with the time of the build, to EPOCH. They are
# FILETIMEs (100 ns since 1601, after the type tag 0x40 of VT_FILETIME); the
# file holds no other value of that type near the present, and the two must
# be found.
# Usage: installer/set_summary_times.pl PACKAGE.msi EPOCH
use strict;
use warnings;
@ARGV == 2 or die "usage: $0 PACKAGE.msi EPOCH\n";
my ($path, $epoch) = @ARGV;
my $ticks_per_second = 10_000_000;
my $unix_start = 11_644_473_600;    # seconds from 1601 to 1970

open(my $in, '<:raw', $path) or die "$0: $path: $!\n";
my $bytes = do { local $/; <$in> };
close($in);

my $now = time();
my $found = 0;
$bytes =~ s{\x40\x00\x00\x00(.{8})}{
    my $seconds = unpack('Q<', $1) / $ticks_per_second - $unix_start;
    if (abs($seconds - $now) < 86_400) {
        $found++;
        "\x40\x00\x00\x00" . pack('Q<', ($epoch + $unix_start) * $ticks_per_second);
    } else {
        "\x40\x00\x00\x00$1";
    }
}gse;
$found == 2 or die "$0: $path: $found summary times found, not 2\n";

open(my $out, '>:raw', $path) or die "$0: $path: $!\n";
print $out $bytes;
close($out) or die "$0: $path: $!\n";
