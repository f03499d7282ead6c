import { useEffect, useRef, useState } from 'react';
import { isInActiveClass } from '@/core/format/activeClass';
import { errorText } from '@/core/data/errors';
import { useNotify } from '@/core/ui/kit/useNotify';
import { useAdminWeeklyReports } from '../hooks/useAdminWeeklyReports';
import { downloadWeeklyReportsPdf, PDF_FAILED_NOTICE } from './WeeklyReportPdf';
import { printReport } from '../utils/reportPrint';
import { REPORT_STATUS_LABELS, type WeeklyReport } from '../utils/weeklyReport';
import { classLabelOf, type BulkAction } from '../utils/weeklyReportAdmin';
import { Overlay } from './AdminWeeklyReportParts';
import { AdminWeeklyReportTable } from './AdminWeeklyReportTable';
import { GenerateSchoolReportsDialog, sessionLabel } from './GenerateSchoolReportsDialog';
import { GenerationResultBanner } from './GenerationResultBanner';
import { WeeklyReportDrawer } from './WeeklyReportDrawer';
import { WeeklyReportEditModal } from './WeeklyReportEditModal';
import styles from './AdminWeeklyReports.module.css';

const STATUSES = Object.keys(REPORT_STATUS_LABELS);

/** The school's weekly reports: filters, counts, bulk steps, the drawer, the editor and the school-wide generation. */
export function AdminWeeklyReports() {
  const page = useAdminWeeklyReports();
  const notify = useNotify();
  const { reports, selected, setSelected, filters, changeFilters, isOnline, fetching, school } = page;
  const [search, setSearch] = useState('');
  const [open, setOpen] = useState<WeeklyReport | null>(null);
  const [editing, setEditing] = useState<WeeklyReport | null>(null);
  const [generatingDialog, setGeneratingDialog] = useState(false);
  const [confirmDelete, setConfirmDelete] = useState<WeeklyReport | null>(null);
  const [deleting, setDeleting] = useState(false);
  const sentinel = useRef<HTMLDivElement | null>(null);

  // The search reloads 300 ms after the last keystroke.
  useEffect(() => {
    if (search === filters.search) return;
    const timer = setTimeout(() => changeFilters({ search }), 300);
    return () => clearTimeout(timer);
  }, [changeFilters, filters.search, search]);

  // The next page when the marker under the table comes into view.
  const { hasMore, loadMore } = page;
  useEffect(() => {
    const marker = sentinel.current;
    if (!marker || !hasMore || typeof IntersectionObserver === 'undefined') return;
    const observer = new IntersectionObserver((seen) => seen.some((e) => e.isIntersecting) && void loadMore(), {
      threshold: 0.1,
    });
    observer.observe(marker);
    return () => observer.disconnect();
  }, [hasMore, loadMore]);

  const labelOf = classLabelOf(page.sections);
  const download = async (list: readonly WeeklyReport[]) => {
    if (list.length === 0) return;
    page.setPreparing(true);
    try {
      await downloadWeeklyReportsPdf({ reports: list, school, classLabelOf: labelOf });
    } catch (error) {
      console.error('[AdminWeeklyReport] download failed:', error);
      notify('error', PDF_FAILED_NOTICE);
    } finally {
      page.setPreparing(false);
    }
  };

  const listedSelected = reports.filter((r) => selected.has(r.id));
  const busyBulk = page.bulkBusy || page.bulkDeleting;
  const bulk = (action: Exclude<BulkAction, 'delete'>) => void page.runBulk(action);
  const terms = page.sessions.find((s) => s.id === filters.sessionId)?.terms ?? [];
  const closeAnd = (then: () => void) => () => {
    setOpen(null);
    then();
  };

  return (
    <div className={styles.page}>
      <header className={styles.top}>
        <div>
          <h1 className={styles.title}>Weekly Reports</h1>
          <p className={styles.muted}>Manage, approve and distribute student weekly progress reports</p>
        </div>
        <div className={styles.topActions}>
          {!isOnline && <span className={styles.offline}>● Offline</span>}
          {isOnline && fetching && <span className={styles.muted}>⟳ Syncing…</span>}
          {selected.size > 0 && (
            <div className={styles.bulkBar} role="toolbar" aria-label="Selected reports">
              <span>{selected.size} selected</span>
              <button
                type="button"
                title="Approve selected submitted reports"
                disabled={busyBulk}
                onClick={() => bulk('approve')}
              >
                {page.bulkBusy ? 'Working…' : '✓ Bulk Approve'}
              </button>
              <button
                type="button"
                title="Acknowledge selected reviewed reports"
                disabled={busyBulk}
                onClick={() => bulk('acknowledge')}
              >
                Bulk Acknowledge
              </button>
              <button
                type="button"
                title="Send selected reviewed/acknowledged reports to parents"
                disabled={busyBulk}
                onClick={() => bulk('send')}
              >
                ✉ Bulk Send
              </button>
              <button
                type="button"
                title="Delete selected auto-generated or draft reports"
                disabled={busyBulk}
                onClick={() => void page.runBulkDelete()}
              >
                {page.bulkDeleting ? 'Deleting…' : 'Bulk Delete'}
              </button>
              <button
                type="button"
                title="Download the selected reports as one PDF"
                disabled={busyBulk || page.preparing}
                onClick={() => void download(listedSelected)}
              >
                {page.preparing ? 'Preparing…' : '↓ Download'}
              </button>
              <button type="button" title="Clear selection" disabled={busyBulk} onClick={() => setSelected(new Set())}>
                ✕
              </button>
            </div>
          )}
          <button
            type="button"
            className={styles.primaryButton}
            disabled={page.generating || !isOnline}
            title={isOnline ? undefined : 'An internet connection is required to generate reports'}
            onClick={() => setGeneratingDialog(true)}
          >
            {page.generating ? (
              <>
                <span className={styles.spin} aria-hidden="true" /> Generating…
              </>
            ) : (
              '⚡ Auto-Generate'
            )}
          </button>
          <button
            type="button"
            className={styles.ghostButton}
            disabled={fetching || !isOnline}
            onClick={() => void page.fetchReports(true)}
          >
            ⟳ Sync
          </button>
        </div>
      </header>

      <GenerationResultBanner result={page.lastResult} onClose={() => page.setLastResult(null)} />

      <div className={styles.cards}>
        {(
          [
            ['Total Reports', page.counts.total, '#6366F1'],
            ['Submitted', page.counts.submitted, '#3B82F6'],
            ['Approved', page.counts.reviewed, '#8B5CF6'],
            ['Sent', page.counts.sent, '#10B981'],
          ] as const
        ).map(([label, value, colour]) => (
          <div key={label} className={styles.card} style={{ borderTopColor: colour }}>
            <b style={{ color: colour }}>{value}</b>
            <span>{label}</span>
          </div>
        ))}
      </div>

      <div className={styles.filters}>
        <label className={styles.field}>
          <span>Search</span>
          <input type="search" placeholder="Student name…" value={search} onChange={(e) => setSearch(e.target.value)} />
        </label>
        <label className={styles.field}>
          <span>Session</span>
          <select value={filters.sessionId} onChange={(e) => changeFilters({ sessionId: e.target.value, termId: '' })}>
            <option value="">All Sessions</option>
            {page.sessions.map((s) => (
              <option key={s.id} value={s.id}>
                {sessionLabel(s)}
              </option>
            ))}
          </select>
        </label>
        <label className={styles.field}>
          <span>Term</span>
          <select
            value={filters.termId}
            disabled={terms.length === 0}
            onChange={(e) => changeFilters({ termId: e.target.value })}
          >
            <option value="">{filters.sessionId ? 'All Terms' : 'Select session first'}</option>
            {terms.map((t) => (
              <option key={t.id} value={t.id}>
                {t.name}
              </option>
            ))}
          </select>
        </label>
        <label className={styles.field}>
          <span>Class</span>
          <select value={filters.classId} onChange={(e) => changeFilters({ classId: e.target.value })}>
            <option value="">All Classes</option>
            {page.sections.map((s) => (
              <option key={s.id} value={s.id}>
                {`${s.class?.name ?? ''}${s.section ? ` Section ${s.section}` : ''}${isInActiveClass(s) ? '' : ' (graduated)'}`}
              </option>
            ))}
          </select>
        </label>
        <label className={styles.field}>
          <span>Start Date</span>
          <input
            type="date"
            value={filters.startDate}
            max={filters.endDate || undefined}
            onChange={(e) => changeFilters({ startDate: e.target.value })}
          />
        </label>
        <label className={styles.field}>
          <span>End Date</span>
          <input
            type="date"
            value={filters.endDate}
            min={filters.startDate || undefined}
            onChange={(e) => changeFilters({ endDate: e.target.value })}
          />
        </label>
      </div>
      {filters.startDate && filters.endDate && filters.startDate > filters.endDate && (
        <p className={styles.error} role="alert">
          The start date is after the end date: no week falls between them.
        </p>
      )}
      <div className={styles.pills} role="group" aria-label="Status">
        {['', ...STATUSES].map((status) => (
          <button
            key={status || 'all'}
            type="button"
            aria-pressed={filters.status === status}
            className={filters.status === status ? styles.pillActive : styles.pillButton}
            onClick={() => changeFilters({ status })}
          >
            {status ? REPORT_STATUS_LABELS[status] : 'All'}
          </button>
        ))}
      </div>

      <p className={styles.muted}>
        {reports.length} {reports.length === 1 ? 'report' : 'reports'}
        {page.hasMore ? ` of ${page.total}` : ''}
      </p>

      {page.loading ? (
        <div className={styles.empty}>
          <span className={styles.spin} aria-hidden="true" /> Loading reports…
        </div>
      ) : reports.length === 0 ? (
        <p className={styles.empty}>
          {fetching
            ? 'Syncing data…'
            : isOnline
              ? filters.search
                ? `No reports matching "${filters.search}"`
                : 'No reports found'
              : 'No data available offline. Connect to sync.'}
        </p>
      ) : (
        <AdminWeeklyReportTable
          reports={reports}
          selected={selected}
          setSelected={setSelected}
          busyId={page.busyId}
          onOpen={setOpen}
          onStep={(step, report) => void page.runStep(step, report)}
        />
      )}
      {page.hasMore && <div ref={sentinel} className={styles.sentinel} />}
      {page.loadingMore && (
        <div className={styles.empty}>
          <span className={styles.spin} aria-hidden="true" />
        </div>
      )}

      {open && (
        <WeeklyReportDrawer
          report={open}
          onClose={() => setOpen(null)}
          onReview={closeAnd(() => void page.runStep('approve', open))}
          onAcknowledge={closeAnd(() => void page.runStep('acknowledge', open))}
          onSend={closeAnd(() => void page.runStep('send', open))}
          onDownload={(r) => void download([r])}
          onPrint={(r) =>
            void printReport(r, school, 'weekly').catch((error: unknown) =>
              notify('error', errorText(error, 'Could not print the report.')),
            )
          }
          onEdit={closeAnd(() => setEditing(open))}
          onDelete={closeAnd(() => setConfirmDelete(open))}
        />
      )}
      {editing && (
        <WeeklyReportEditModal report={editing} onClose={() => setEditing(null)} onSaved={() => void page.reload()} />
      )}
      {generatingDialog && (
        <GenerateSchoolReportsDialog
          sessions={page.sessions}
          generating={page.generating}
          onClose={() => setGeneratingDialog(false)}
          onConfirm={(choice) => void page.generate(choice).then(() => setGeneratingDialog(false))}
        />
      )}
      {confirmDelete && (
        <Overlay label="Delete Report?" onClose={() => setConfirmDelete(null)} locked={deleting}>
          <div className={styles.dialogHead}>
            <h2 className={styles.dialogTitle}>Delete Report?</h2>
            <button
              type="button"
              className={styles.iconButton}
              aria-label="Close"
              disabled={deleting}
              onClick={() => setConfirmDelete(null)}
            >
              ✕
            </button>
          </div>
          <p>The report will be soft-deleted and can be restored later.</p>
          <div className={styles.dialogFoot}>
            <button
              type="button"
              className={styles.ghostButton}
              disabled={deleting}
              onClick={() => setConfirmDelete(null)}
            >
              Cancel
            </button>
            <button
              type="button"
              className={styles.dangerButton}
              disabled={deleting}
              onClick={() => {
                setDeleting(true);
                void page.removeReport(confirmDelete).finally(() => {
                  setDeleting(false);
                  setConfirmDelete(null);
                });
              }}
            >
              {deleting ? (
                <>
                  <span className={styles.spin} aria-hidden="true" /> Deleting…
                </>
              ) : (
                'Confirm Delete'
              )}
            </button>
          </div>
        </Overlay>
      )}
    </div>
  );
}
