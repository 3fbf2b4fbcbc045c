# What the end-to-end tests of the Linux and the Windows program share:
# the start-up log and a level to walk through. Sourced.

# The lines of a normal start, up to the first frame.
START_LINES="start log
load font passed
DirectDrawCreate passed
SetCooperativeLevel passed
CreateSurface passed
mem_pitch=0
Create video_buffer passed
set mouse passed
GameInit passed
 firsttime draw mem_pitch=1280"

# A level of the player alone, facing up, the portal straight ahead, in
# the data tool's readable form.
portal_ahead_level() {
    cat <<'LEVEL'
MH103
am
0
np
0
nw
0
pjs
p-j
320
400
0
0
12
100
walls
cw-al
0
5
0
5
portal
290
350
100
160
nazur
The portal was straight ahead.
theend
LEVEL
}
