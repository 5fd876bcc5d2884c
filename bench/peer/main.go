// A plain Go standard-library service over the same database, used as the
// yardstick of bench/api/load.sh: the teacher list, one teacher, a new teacher and
// the /plan/ page, each doing the same work as the C++ service does for it.
// It is never part of the service.
//
//	peer PORT DSN WORKDIR
//
// DSN is the service's TIMETABLE_DSN (go-sql-driver's own form); WORKDIR holds
// html/ (the page templates) and receives log/ (the request logs).
package main

import (
	"database/sql"
	"encoding/json"
	"fmt"
	"html/template"
	"log"
	"math/rand"
	"net/http"
	"os"
	"path/filepath"
	"regexp"
	"strconv"
	"strings"
	"time"

	_ "github.com/go-sql-driver/mysql"
)

// Teacher is a row of table `teacher`, with the member names of the service's replies.
type Teacher struct {
	ID          uint64
	Name        string
	IDClassroom uint64
	Surname     string
	Patronymic  string
}

type peer struct {
	db                                 *sql.DB
	list, byID, largest, insert, audit *sql.Stmt
	audited                            bool
	dir                                string
}

// Request logging, under the same rules as the service's: one line per request on
// standard output and one appended to a log file (log/Requests_API.log for the API,
// log/Requests_URL.log for pages), which is opened for appending without being
// created, written in one write and closed again, so that a removed log file is not
// made again.
func (p *peer) logAPI(r *http.Request) {
	now := time.Now()
	fmt.Fprintf(os.Stdout, "[ %s ] %s request from %s to %s\n", now.Format("15:04"), r.Method, r.RemoteAddr, r.URL.Path)
	p.appendLine("Requests_API.log", fmt.Sprintf("[%s] %s request from %s to %s\n", now.Format("3:04PM"), r.Method, r.RemoteAddr, r.URL.Path))
}

func (p *peer) logPage(r *http.Request) {
	now := time.Now().Format("15:04")
	fmt.Fprintf(os.Stdout, "[ %s ] Request from %s to %s\n", now, r.RemoteAddr, r.URL.Path)
	p.appendLine("Requests_URL.log", fmt.Sprintf("[%s] Request from %s to %s\n", now, r.RemoteAddr, r.URL.Path))
}

func (p *peer) appendLine(name, line string) {
	f, err := os.OpenFile(filepath.Join(p.dir, "log", name), os.O_WRONLY|os.O_APPEND, 0o644)
	if err != nil {
		return
	}
	f.WriteString(line)
	f.Close()
}

func writeJSON(w http.ResponseWriter, v interface{}) {
	w.Header().Set("Content-Type", "application/json")
	if err := json.NewEncoder(w).Encode(v); err != nil {
		log.Printf("reply: %v", err)
	}
}

func writeError(w http.ResponseWriter, text string) {
	writeJSON(w, map[string]string{"Error": text})
}

// teacher serves /api/teacher/: GET of the bare prefix lists every row, GET of an
// id answers that row, POST adds the body's teacher; other methods answer nothing.
func (p *peer) teacher(w http.ResponseWriter, r *http.Request) {
	p.logAPI(r)
	rest := strings.TrimPrefix(r.URL.Path, "/api/teacher/")
	switch {
	case r.Method == http.MethodGet && rest == "":
		p.listTeachers(w)
	case r.Method == http.MethodGet:
		p.oneTeacher(w, rest)
	case r.Method == http.MethodPost:
		p.addTeacher(w, r)
	default:
		w.WriteHeader(http.StatusOK)
	}
}

func (p *peer) listTeachers(w http.ResponseWriter) {
	rows, err := p.list.Query()
	if err != nil {
		writeError(w, "database error")
		return
	}
	defer rows.Close()
	teachers := []Teacher{}
	for rows.Next() {
		var t Teacher
		if err := rows.Scan(&t.ID, &t.Name, &t.IDClassroom, &t.Surname, &t.Patronymic); err != nil {
			writeError(w, "database error")
			return
		}
		teachers = append(teachers, t)
	}
	if rows.Err() != nil {
		writeError(w, "database error")
		return
	}
	writeJSON(w, teachers)
}

// oneTeacher answers the row with the id, or the all-zero record when there is none;
// an id that is no number, negative or beyond the largest id + 1 is refused.
func (p *peer) oneTeacher(w http.ResponseWriter, text string) {
	id, err := strconv.ParseInt(text, 10, 64)
	if err != nil || id < 0 {
		writeError(w, "strconv error")
		return
	}
	var t Teacher
	err = p.byID.QueryRow(id).Scan(&t.ID, &t.Name, &t.IDClassroom, &t.Surname, &t.Patronymic)
	if err == sql.ErrNoRows && id != 0 {
		var largest uint64
		if err := p.largest.QueryRow().Scan(&largest); err != nil {
			writeError(w, "database error")
			return
		}
		if uint64(id)-1 > largest {
			writeError(w, "strconv error")
			return
		}
	} else if err != nil && err != sql.ErrNoRows {
		writeError(w, "database error")
		return
	}
	writeJSON(w, t)
}

func (p *peer) addTeacher(w http.ResponseWriter, r *http.Request) {
	var t Teacher
	if err := json.NewDecoder(r.Body).Decode(&t); err != nil {
		writeError(w, "error add new teacher")
		return
	}
	if err := p.createTeacher(r, &t); err != nil {
		writeError(w, "error add new teacher")
		return
	}
	writeJSON(w, map[string]string{"Result": "added new teacher"})
}

// createTeacher inserts the row and, with the audit trail on (unless
// TIMETABLE_AUDIT=off, as in the service), its audit record in the same transaction:
// the new row's JSON, the request's X-Request-Id or a drawn one, no author (no token).
func (p *peer) createTeacher(r *http.Request, t *Teacher) error {
	if !p.audited {
		_, err := p.insert.Exec(t.Name, t.IDClassroom, t.Surname, t.Patronymic)
		return err
	}
	tx, err := p.db.Begin()
	if err != nil {
		return err
	}
	defer tx.Rollback()
	res, err := tx.Stmt(p.insert).Exec(t.Name, t.IDClassroom, t.Surname, t.Patronymic)
	if err != nil {
		return err
	}
	id, err := res.LastInsertId()
	if err != nil {
		return err
	}
	t.ID = uint64(id)
	after, err := json.Marshal(t)
	if err != nil {
		return err
	}
	request := r.Header.Get("X-Request-Id")
	if request == "" || len(request) > 64 {
		request = fmt.Sprintf("%016x", rand.Uint64())
	}
	created := time.Now().UTC().Format("2006-01-02T15:04:05Z")
	if _, err := tx.Stmt(p.audit).Exec(created, "", "teacher", id, "", string(after), request, 0); err != nil {
		return err
	}
	return tx.Commit()
}

// planPage renders html/index.html with html/nav.html and html/head.html, as the
// service does for /plan/. Like the service's pages, it keeps nothing between
// requests: a changed template file shows on the next request, so the page set is
// read and parsed on every request, the plain way to keep that rule.
func (p *peer) planPage(w http.ResponseWriter, r *http.Request) {
	if r.URL.Path != "/plan/" {
		http.NotFound(w, r)
		return
	}
	p.logPage(r)
	page, err := loadPage(p.dir, planFiles...)
	if err != nil {
		log.Printf("plan: %v", err)
		return
	}
	w.Header().Set("Content-Type", "text/html; charset=utf-8")
	if err := page.Execute(w, nil); err != nil {
		log.Printf("plan: %v", err)
	}
}

var planFiles = []string{"html/index.html", "html/nav.html", "html/head.html"}

// The page files are Mustache templates ({{> name}} includes html/name.html), which
// html/template does not read. They are turned into the equivalent Go templates:
// {{> name}} becomes {{template "name" .}}. The service's renderer keeps the line end
// after a partial tag alone on its line, and so does this; the output is the
// service's byte for byte. The files hold no other tags.
var partialTag = regexp.MustCompile(`\{\{>\s*(\w+)\s*\}\}`)

func goTemplateText(mustache string) string {
	return partialTag.ReplaceAllString(mustache, `{{template "$1" .}}`)
}

func loadPage(dir string, files ...string) (*template.Template, error) {
	var page *template.Template
	for _, file := range files {
		body, err := os.ReadFile(filepath.Join(dir, file))
		if err != nil {
			return nil, err
		}
		name := strings.TrimSuffix(filepath.Base(file), filepath.Ext(file))
		if page == nil {
			page = template.New(name)
		} else {
			page = page.New(name)
		}
		if _, err := page.Parse(goTemplateText(string(body))); err != nil {
			return nil, fmt.Errorf("%s: %w", file, err)
		}
	}
	return page.Lookup(strings.TrimSuffix(filepath.Base(files[0]), filepath.Ext(files[0]))), nil
}

// createLogs makes log/ and its two files empty, as the service does at start-up.
func createLogs(dir string) error {
	if err := os.MkdirAll(filepath.Join(dir, "log"), 0o755); err != nil {
		return err
	}
	for _, name := range []string{"Requests_API.log", "Requests_URL.log"} {
		f, err := os.OpenFile(filepath.Join(dir, "log", name), os.O_RDWR|os.O_CREATE|os.O_TRUNC, 0o666)
		if err != nil {
			return err
		}
		f.Close()
	}
	return nil
}

func main() {
	if len(os.Args) != 4 {
		fmt.Fprintln(os.Stderr, "usage: peer PORT DSN WORKDIR")
		os.Exit(2)
	}
	port, dsn, dir := os.Args[1], os.Args[2], os.Args[3]

	db, err := sql.Open("mysql", dsn)
	if err != nil {
		log.Fatal(err)
	}
	db.SetMaxOpenConns(64)
	db.SetMaxIdleConns(64)
	if err := db.Ping(); err != nil {
		log.Fatal(err)
	}

	// The statements are prepared once, as the service prepares its own: a query
	// with arguments through db.Query would prepare and close one per request.
	p := &peer{db: db, audited: os.Getenv("TIMETABLE_AUDIT") != "off"}
	prepare := func(query string) *sql.Stmt {
		stmt, err := db.Prepare(query)
		if err != nil {
			log.Fatalf("%s: %v", query, err)
		}
		return stmt
	}
	p.list = prepare("SELECT `id`, `name`, `id_classroom`, `surname`, `patronymic` FROM `teacher`")
	p.byID = prepare("SELECT `id`, `name`, `id_classroom`, `surname`, `patronymic` FROM `teacher` WHERE `id` = ?")
	p.largest = prepare("SELECT COALESCE(MAX(`id`), 0) FROM `teacher`")
	p.insert = prepare("INSERT INTO `teacher` (`name`, `id_classroom`, `surname`, `patronymic`) VALUES (?, ?, ?, ?)")
	p.audit = prepare("INSERT INTO `auditrecord` (`created`, `author`, `tablename`, `id_row`, `before`, `after`, `request`, `id_undone`) VALUES (?, ?, ?, ?, ?, ?, ?, ?)")

	p.dir = dir
	if _, err = loadPage(dir, planFiles...); err != nil {
		log.Fatal(err)
	}
	if err = createLogs(dir); err != nil {
		log.Fatal(err)
	}

	mux := http.NewServeMux()
	mux.HandleFunc("/api/teacher/", p.teacher)
	mux.HandleFunc("/plan/", p.planPage)
	log.Fatal(http.ListenAndServe("127.0.0.1:"+port, mux))
}
