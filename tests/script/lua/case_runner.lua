-- Walks a table of cases: { "function", {arguments, n = count}, ok = {results} | err = "exact text" |
-- errmatch = "pattern" | check = function(...) return nil or a message end }. Failures are collected
-- into TEST_FAILURES; TEST_CASES counts the cases.

local function show(v)
    if type(v) == "string" then return string.format("%q", v) end
    return tostring(v)
end

local function same(a, b)
    if type(a) == "number" and type(b) == "number" then return math.abs(a - b) <= 1e-5 * math.max(1, math.abs(b)) end
    if type(a) == "table" and type(b) == "table" then
        for k, v in pairs(b) do
            if not same(a[k], v) then return false end
        end
        return true
    end
    return a == b
end

local function pack(...) return { n = select("#", ...), ... } end

function run_cases(cases)
    TEST_FAILURES = TEST_FAILURES or {}
    TEST_CASES = (TEST_CASES or 0) + #cases
    for i, case in ipairs(cases) do
        local name, args = case[1], case[2] or {}
        local label = string.format("case %d %s", i, name)
        local f = _G
        for part in string.gmatch(name, "[^.]+") do f = type(f) == "table" and f[part] or nil end
        local results
        if type(f) ~= "function" then
            results = pack(false, name .. " is not a function")
        else
            results = pack(pcall(f, unpack(args, 1, args.n or #args)))
        end
        local passed, message = results[1], results[2]
        local failure = nil
        if case.err or case.errmatch then
            if passed then
                failure = "no error"
            elseif case.err and message ~= case.err then
                failure = "error " .. show(message) .. ", wanted " .. show(case.err)
            elseif case.errmatch and not string.find(tostring(message), case.errmatch) then
                failure = "error " .. show(message) .. " does not match " .. show(case.errmatch)
            end
        elseif not passed then
            failure = "raised " .. show(message)
        elseif case.ok then
            local count = results.n - 1
            if case.ok.n and count ~= case.ok.n then failure = "gave " .. count .. " results, wanted " .. case.ok.n end
            for k = 1, #case.ok do
                if not failure and not same(results[k + 1], case.ok[k]) then
                    failure = "result " .. k .. " is " .. show(results[k + 1]) .. ", wanted " .. show(case.ok[k])
                end
            end
        end
        if not failure and passed and case.check then failure = case.check(unpack(results, 2, results.n)) end
        if failure then table.insert(TEST_FAILURES, label .. ": " .. failure) end
    end
end
