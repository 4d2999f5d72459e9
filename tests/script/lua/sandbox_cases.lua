-- What the file functions accept and refuse. The folder holds data/ok.txt ("line one\nline two\n")
-- and zk_login.dat.
dofile("data/script/case_runner.lua")

local function args(...) return { n = select("#", ...), ... } end
local refused = "path refused"
local function refused_open(f, message)
    if f ~= nil or not string.find(tostring(message), refused, 1, true) then
        return "not refused: " .. tostring(message)
    end
end
local function bytecode() return string.dump(function() return 1 end) end

run_cases {
    { "require", args("os"), errmatch = "not a function" },
    -- io.open answers nil and a message for every escape
    { "io.open", args("../outside.txt"), check = refused_open },
    { "io.open", args("data/../../outside.txt"), check = refused_open },
    { "io.open", args("data/.."), check = refused_open },
    { "io.open", args("/etc/passwd"), check = refused_open },
    { "io.open", args("data\\ok.txt"), check = refused_open },
    { "io.open", args("data/ok.txt\0.png"), check = refused_open },
    { "io.open", args("zk_login.dat"), check = refused_open },
    { "io.open", args("./zk_login.dat"), check = refused_open },
    { "io.open", args("data/../zk_login.dat", "w"), check = refused_open },
    { "io.open", args("ZK_LOGIN.DAT"), check = refused_open },
    { "io.open", args(""), check = refused_open },
    { "io.open", args("data/ok.txt"), check = function(f)
        if not f then return "inside path refused" end
        local text = f:read("*a")
        f:close()
        if text ~= "line one\nline two\n" then return "read " .. text end
    end },
    { "io.open", args("data/written.txt", "w"), check = function(f)
        if not f then return "inside write refused" end
        f:write("written")
        f:close()
    end },
    -- the raising ones
    { "io.lines", args("/etc/passwd"), errmatch = refused },
    { "io.lines", args("../x"), errmatch = refused },
    { "io.lines", args("data/ok.txt"), check = function(it)
        if it() ~= "line one" then return "first line wrong" end
    end },
    { "io.input", args("/etc/passwd"), errmatch = refused },
    { "io.output", args("../out.txt"), errmatch = refused },
    { "dofile", args("/etc/passwd"), errmatch = refused },
    { "dofile", args("data/script/../../outside.lua"), errmatch = refused },
    { "dofile", args("data/script/helper.lua"), ok = { 42 } },
    { "loadfile", args("../x.lua"), check = refused_open },
    { "loadfile", args("zk_login.dat"), check = refused_open },
    { "loadfile", args("data/script/helper.lua"), check = function(f) if f() ~= 42 then return "wrong chunk" end end },
    { "loadfile", args("data/bytecode.bin"), check = function(f, message)
        if f ~= nil or not string.find(message, "precompiled chunks are refused", 1, true) then return "bytecode loaded" end
    end },
    -- precompiled chunks from strings and readers
    { "loadstring", args("return 7"), check = function(f) if f() ~= 7 then return "source refused" end end },
    { "loadstring", { n = 1, bytecode() }, check = function(f, message)
        if f ~= nil or message ~= "precompiled chunks are refused" then return "bytecode loaded" end
    end },
    { "load", { n = 1, (function() local done = false return function() if done then return nil end done = true return bytecode() end end)() },
      check = function(f, message)
          if f ~= nil or not string.find(tostring(message), "precompiled chunks are refused", 1, true) then return "bytecode loaded" end
      end },
    { "load", { n = 1, (function() local done = false return function() if done then return nil end done = true return "return 8" end end)() },
      check = function(f) if f() ~= 8 then return "source refused" end end },
}
