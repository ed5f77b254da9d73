;;; tamsel_basic_mode_test.el --- the Tamsel BASIC mode in a real Emacs  -*- lexical-binding: t -*-

(require 'ert)
(require 'imenu)
(require 'tamsel-basic-mode)

(defvar tamsel-test-program (getenv "TAMSEL_TEST_PROGRAM"))

(defmacro tamsel-test-with-program (&rest body)
  "Visit the test program, fontified, and run BODY there."
  `(let ((buffer (find-file-noselect tamsel-test-program)))
     (unwind-protect
         (with-current-buffer buffer
           (font-lock-ensure)
           ,@body)
       (with-current-buffer buffer (set-buffer-modified-p nil))
       (kill-buffer buffer))))

(defun tamsel-test-face-at (text &optional offset)
  "The face at the first occurrence of TEXT (plus OFFSET)."
  (save-excursion
    (goto-char (point-min))
    (search-forward text)
    (get-text-property (+ (match-beginning 0) (or offset 0)) 'face)))

(ert-deftest tamsel-opens-programs-in-the-mode-as-latin-1 ()
  (tamsel-test-with-program
   (should (eq major-mode 'tamsel-basic-mode))
   (should (eq (coding-system-base buffer-file-coding-system) 'iso-latin-1))
   (should (eq (coding-system-eol-type buffer-file-coding-system) 1))  ; CR LF kept
   (goto-char (point-min))
   (should (search-forward "caf\u00e9" nil t))))

(ert-deftest tamsel-colours-the-keyword-tables-words ()
  (tamsel-test-with-program
   (should (eq (tamsel-test-face-at "GOSUB") 'font-lock-keyword-face))
   (should (eq (tamsel-test-face-at "PRINT") 'font-lock-keyword-face))
   (should (eq (tamsel-test-face-at "LEFT$") 'font-lock-function-name-face))
   (should (eq (tamsel-test-face-at "LEFT$" 4) 'font-lock-function-name-face))  ; the "$" too
   (should (eq (tamsel-test-face-at " AND ") nil))
   (should (eq (tamsel-test-face-at " AND " 1) 'font-lock-builtin-face))
   (should (eq (tamsel-test-face-at "AGAIN:") 'font-lock-constant-face))
   (should (eq (tamsel-test-face-at "GOSUB SHOW" 6) 'font-lock-constant-face))
   (should (eq (tamsel-test-face-at "900") 'font-lock-constant-face))
   ;; A variable that starts like a keyword is no keyword.
   (should-not (eq (tamsel-test-face-at "COUNT%") 'font-lock-keyword-face))))

(ert-deftest tamsel-comments-start-with-an-apostrophe-or-rem ()
  (tamsel-test-with-program
   (should (eq (tamsel-test-face-at "counter") 'font-lock-comment-face))
   (should (eq (tamsel-test-face-at "the end") 'font-lock-comment-face))
   ;; REM inside a string is text; a string left open ends with its line, as the compiler reads it.
   (should (eq (tamsel-test-face-at "\"REM") 'font-lock-string-face))
   (should (eq (tamsel-test-face-at "not closed") 'font-lock-string-face))
   (should (eq (tamsel-test-face-at "'here") 'font-lock-string-face))
   (should (eq (tamsel-test-face-at "BEEP") 'font-lock-keyword-face))
   (should (eq (tamsel-test-face-at "LEFT$") 'font-lock-function-name-face))
   (goto-char (point-min))
   (search-forward "COUNT% = 0")
   (comment-region (line-beginning-position) (line-end-position))
   (should (equal (buffer-substring (line-beginning-position) (line-end-position)) "' COUNT% = 0"))
   (uncomment-region (line-beginning-position) (line-end-position))
   (should (equal (buffer-substring (line-beginning-position) (line-end-position)) "COUNT% = 0"))))

(ert-deftest tamsel-imenu-lists-labels-line-labels-and-subs ()
  (tamsel-test-with-program
   (let ((index (imenu--make-index-alist t)))
     (should (assoc "SHOW" (cdr (assoc "SUB" index))))
     (should (assoc "AGAIN" (cdr (assoc "Labels" index))))
     (should (assoc "900" (cdr (assoc "Line labels" index)))))))

(ert-deftest tamsel-save-keeps-every-byte ()
  (let ((before (with-temp-buffer
                  (set-buffer-multibyte nil)
                  (insert-file-contents-literally tamsel-test-program)
                  (buffer-string))))
    (tamsel-test-with-program
     (goto-char (point-max))
     (insert "X")
     (delete-char -1)
     (set-buffer-modified-p t)
     (save-buffer))
    (should (equal (with-temp-buffer
                     (set-buffer-multibyte nil)
                     (insert-file-contents-literally tamsel-test-program)
                     (buffer-string))
                   before))))

(ert-deftest tamsel-eglot-shows-the-servers-diagnostics ()
  (should (require 'eglot nil t))  ; built in from Emacs 29, elpa-eglot on Debian 12
  ;; A folder of its own: eglot would manage the other tests' buffers in the same one.
  (let* ((folder (file-name-as-directory (expand-file-name "eglot" (file-name-directory tamsel-test-program))))
         (file (progn (make-directory folder t) (expand-file-name "broken.bas" folder)))
         (buffer (progn (with-temp-file file (insert "PRINT 1\nNEXT\n")) (find-file-noselect file))))
    (unwind-protect
        (with-current-buffer buffer
          (eglot-ensure)
          ;; eglot-ensure connects after the current command; batch has none.
          (run-hooks 'post-command-hook)
          (should (eglot-current-server))
          (let ((deadline (+ (float-time) 20)))
            (while (and (null (flymake-diagnostics)) (< (float-time) deadline))
              (flymake-start)
              (accept-process-output nil 0.2)))
          (let ((diagnostics (flymake-diagnostics)))
            (should (= (length diagnostics) 1))
            (should (equal (flymake-diagnostic-text (car diagnostics)) "zepbc: NEXT without FOR"))
            (should (= (line-number-at-pos (flymake-diagnostic-beg (car diagnostics))) 2))))
      (with-current-buffer buffer
        (when (eglot-current-server) (eglot-shutdown (eglot-current-server)))
        (set-buffer-modified-p nil))
      (kill-buffer buffer))))

;;; tamsel_basic_mode_test.el ends here
