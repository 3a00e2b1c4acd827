@ECHO OFF
REM The board's nightly event, with QUORVELD on the line after the mail
REM processor: it reads the log once Alexi/Mail has written all of it.
REM The lines of the mail processor stand here as the board has them.
CD /D C:\BBS
REM ... the mail processor's run, as the board has it ...
quorveld --quiet C:\BBS\QUORVELD.CFG
IF ERRORLEVEL 1 ECHO QUORVELD failed: the bulletins are last night's >> C:\BBS\EVENT.LOG
REM The board's web page's statistics: a whole new file takes the old one's
REM place, and on a failure last night's stays.
quorveld --json --output C:\BBS\WWW\STATS.JSN C:\BBS\QUORVELD.CFG
IF ERRORLEVEL 1 ECHO QUORVELD failed: the web page's statistics are last night's >> C:\BBS\EVENT.LOG
