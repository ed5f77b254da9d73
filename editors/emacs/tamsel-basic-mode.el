;;; tamsel-basic-mode.el --- major mode for Tamsel BASIC programs  -*- lexical-binding: t -*-

;; A small mode: colours from the compiler's keyword table (tamsel-basic-keywords.el,
;; generated), comments with ' and REM, an imenu of labels, line-number labels and SUBs, and
;; Latin-1 for every program file, so that each byte stays the character it is. Diagnostics,
;; completion, hover and the rest come from `zepbc lsp' through eglot.

;;; Code:

(require 'tamsel-basic-keywords)

(defgroup tamsel-basic nil
  "Tamsel BASIC programs."
  :group 'languages)

(defconst tamsel-basic--name "[A-Za-z_][A-Za-z0-9_]*"
  "A variable or label name.")

(defun tamsel-basic--words (words)
  "A regexp matching any of WORDS as a whole symbol."
  (concat "\\_<" (regexp-opt words t) "\\_>"))

(defconst tamsel-basic-font-lock-keywords
  `((,(concat "^[ \t]*\\([0-9]+\\)\\_>") 1 font-lock-constant-face)
    (,(concat "^[ \t]*\\(" tamsel-basic--name "\\):") 1 font-lock-constant-face)
    (,(concat (tamsel-basic--words tamsel-basic-label-referrer-words)
              "[ \t]+\\(" tamsel-basic--name "\\|[0-9]+\\)")
     2 font-lock-constant-face)
    (,(tamsel-basic--words tamsel-basic-control-words) . font-lock-keyword-face)
    (,(tamsel-basic--words tamsel-basic-operator-words) . font-lock-builtin-face)
    (,(tamsel-basic--words tamsel-basic-function-words) . font-lock-function-name-face)
    (,(tamsel-basic--words tamsel-basic-statement-words) . font-lock-keyword-face)
    ("\\_<[0-9]+\\(?:\\.[0-9]*\\)?\\_>" . font-lock-constant-face))
  "What the mode colours; every keyword comes from the compiler's keyword table.")

(defvar tamsel-basic-mode-syntax-table
  (let ((table (make-syntax-table)))
    (modify-syntax-entry ?' "<" table)
    (modify-syntax-entry ?\n ">" table)
    (modify-syntax-entry ?\r ">" table)
    (modify-syntax-entry ?\" "\"" table)
    ;; A string has no escapes.
    (modify-syntax-entry ?\\ "." table)
    ;; Type characters belong to the name they end (TOTAL&, NAME$).
    (dolist (char '(?$ ?% ?& ?! ?_))
      (modify-syntax-entry char "_" table))
    (dolist (char '(?+ ?- ?* ?/ ?^ ?= ?< ?> ?, ?\; ?:))
      (modify-syntax-entry char "." table))
    table)
  "Syntax of Tamsel BASIC: ' starts a comment to the line's end.")

(defun tamsel-basic--syntax-propertize (start end)
  "Mark the syntax the table cannot give, between START and END.
A string runs to its closing quote or to the line's end, as the
compiler reads it, so a string left open while typing does not
swallow the lines below; REM starts a comment where it is a word
of its own outside a string."
  (goto-char start)
  (forward-line 0)
  (while (< (point) end)
    (let ((open nil) (line-end (line-end-position)))
      (while (and (< (point) line-end)
                  (re-search-forward "[\"']\\|\\_<[Rr][Ee][Mm]\\_>" line-end 'move))
        (let ((found (match-beginning 0)))
          (cond
           ((eq (char-after found) ?\") (setq open (unless open found)))
           (open nil)
           ((eq (char-after found) ?') (goto-char line-end))
           (t (put-text-property found (1+ found) 'syntax-table (string-to-syntax "<"))
              (goto-char line-end)))))
      (when (and open (< line-end (point-max)))
        (put-text-property open (1+ open) 'syntax-table (string-to-syntax "|"))
        (put-text-property line-end (1+ line-end) 'syntax-table (string-to-syntax "|"))))
    (forward-line 1)))

(defconst tamsel-basic-imenu-generic-expression
  `(("SUB" ,(concat "^[ \t]*SUB[ \t]+\\(" tamsel-basic--name "\\)") 1)
    ("Labels" ,(concat "^[ \t]*\\(" tamsel-basic--name "\\):") 1)
    ("Line labels" "^[ \t]*\\([0-9]+\\)\\_>" 1))
  "Where a program's labels, line-number labels and SUBs are defined.")

;;;###autoload
(define-derived-mode tamsel-basic-mode prog-mode "Tamsel BASIC"
  "Major mode for Tamsel BASIC programs; `eglot' gives it `zepbc lsp'."
  :syntax-table tamsel-basic-mode-syntax-table
  (setq-local font-lock-defaults '(tamsel-basic-font-lock-keywords nil t))
  (setq-local syntax-propertize-function #'tamsel-basic--syntax-propertize)
  (setq-local comment-start "' ")
  (setq-local comment-start-skip "\\(?:'\\|\\_<[Rr][Ee][Mm]\\_>\\)[ \t]*")
  (setq-local comment-end "")
  (setq-local imenu-generic-expression tamsel-basic-imenu-generic-expression)
  (setq-local imenu-case-fold-search t))

;;;###autoload
(add-to-list 'auto-mode-alist '("\\.[bB][aA][sS]\\'" . tamsel-basic-mode))
;; Program text is 8-bit: read and written as Latin-1, whatever the locale says.
;;;###autoload
(add-to-list 'auto-coding-alist '("\\.[bB][aA][sS]\\'" . latin-1))

(with-eval-after-load 'eglot
  (defvar eglot-server-programs)
  (add-to-list 'eglot-server-programs '(tamsel-basic-mode "zepbc" "lsp")))

(provide 'tamsel-basic-mode)
;;; tamsel-basic-mode.el ends here
