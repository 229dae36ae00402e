FREE nothing_here
