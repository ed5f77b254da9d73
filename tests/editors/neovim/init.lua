-- A minimal Neovim set-up for the editor test: starts `zepbc lsp` for the program opened,
-- waits for its diagnostics and writes them to $ZEPBC_DIAGNOSTICS_OUT as "LINE: MESSAGE"
-- (1-based lines), then quits. The same lines as a user's set-up, without the waiting.
local zepbc = assert(os.getenv('ZEPBC'), 'ZEPBC names the zepbc executable')
local out = assert(os.getenv('ZEPBC_DIAGNOSTICS_OUT'), 'ZEPBC_DIAGNOSTICS_OUT names the output file')
local wait_ms = tonumber(os.getenv('ZEPBC_WAIT_MS') or '20000')

local function finish(lines, status)
  local file = assert(io.open(out, 'w'))
  for _, line in ipairs(lines) do file:write(line, '\n') end
  file:close()
  vim.cmd((status == 0) and 'qall!' or ('cquit ' .. status))
end

vim.api.nvim_create_autocmd('BufReadPost', {
  pattern = { '*.bas', '*.BAS' },
  callback = function(args)
    local buffer = args.buf
    local client = vim.lsp.start_client({
      name = 'zepbc',
      cmd = { zepbc, 'lsp' },
      root_dir = vim.fn.fnamemodify(args.file, ':p:h'),
    })
    vim.lsp.buf_attach_client(buffer, client)
    vim.schedule(function()
      local arrived = vim.wait(wait_ms, function() return #vim.diagnostic.get(buffer) > 0 end, 50)
      if not arrived then return finish({ 'no diagnostics within ' .. wait_ms .. ' ms' }, 1) end
      local lines = {}
      for _, diagnostic in ipairs(vim.diagnostic.get(buffer)) do
        table.insert(lines, string.format('%d: %s', diagnostic.lnum + 1, diagnostic.message))
      end
      vim.lsp.stop_client(client)
      finish(lines, 0)
    end)
  end,
})
