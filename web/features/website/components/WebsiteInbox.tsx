import { useQuery } from '@apollo/client';
import { Fragment, useEffect, useState } from 'react';
import { KitBadge, KitButton, KitPage, KitSelect, KitTabs, KitTextArea, type KitTone } from '@/core/ui/compact/kit';
import { formatDate } from '@/core/ui/compact/kitHelpers';
import {
  GET_SCHOOL_SITE_SUBMISSIONS,
  UPDATE_SCHOOL_SITE_SUBMISSION,
  type SiteSubmission,
  type SubmissionStatus,
  type SubmissionType,
} from '../api/siteSubmissions';
import { useWebsiteMutation } from '../hooks/useWebsiteMutation';
import styles from './WebsiteInbox.module.css';

export const INBOX_PAGE_SIZE = 30;
export const STAFF_NOTE_MAX = 2000;

export const SUBMISSION_STATUSES: ReadonlyArray<readonly [SubmissionStatus, string, KitTone]> = [
  ['NEW', 'New', 'warn'],
  ['CONTACTED', 'Contacted', 'ok'],
  ['ADMITTED', 'Admitted', 'ok'],
  ['DECLINED', 'Declined', 'muted'],
  ['ARCHIVED', 'Archived', 'muted'],
];
const STATUS_OPTIONS = SUBMISSION_STATUSES.map(([value, text]) => [value, text] as const);
type TypeTab = 'ALL' | SubmissionType;
const TYPE_TABS: ReadonlyArray<readonly [TypeTab, string]> = [
  ['ALL', 'All'],
  ['ADMISSION', 'Applications'],
  ['CONTACT', 'Messages'],
];

/** A card's title: the child applied for, else the message's subject, else "Message". */
export const submissionTitle = (s: SiteSubmission): string =>
  s.type === 'ADMISSION'
    ? `Application: ${s.childFirstName ?? ''} ${s.childLastName ?? ''}`.trim()
    : s.subject?.trim() || 'Message';

/** An application's line: the class sought, then the birthday, sex and previous school given. */
export const admissionLine = (s: SiteSubmission): string =>
  [
    `For ${s.classSought ?? ''}`,
    s.childDob && ` · born ${formatDate(s.childDob)}`,
    s.childSex && ` · ${s.childSex}`,
    s.previousSchool && ` · from ${s.previousSchool}`,
  ]
    .filter(Boolean)
    .join('');

function Sender({ s }: { s: SiteSubmission }) {
  const ways = [
    s.phone && (
      <a key="phone" href={`tel:${s.phone}`}>
        {s.phone}
      </a>
    ),
    s.email && (
      <a key="email" href={`mailto:${s.email}`}>
        {s.email}
      </a>
    ),
  ].filter(Boolean);
  return (
    <p className={styles.from}>
      From <strong>{s.name}</strong>
      {ways.map((link, i) => (
        <Fragment key={i}>
          {' · '}
          {link}
        </Fragment>
      ))}
    </p>
  );
}

function SubmissionCard({ s, onChanged }: { s: SiteSubmission; onChanged: () => Promise<void> }) {
  const mutate = useWebsiteMutation();
  const stored = s.staffNote ?? '';
  const [note, setNote] = useState(stored);
  const [saving, setSaving] = useState(false);
  useEffect(() => setNote(stored), [stored]);
  const [words, tone] = SUBMISSION_STATUSES.find(([status]) => status === s.status)?.slice(1) ?? [s.status, 'muted'];
  const title = submissionTitle(s);

  const send = async (variables: { status?: SubmissionStatus; staffNote?: string }) => {
    setSaving(true);
    try {
      if (await mutate(UPDATE_SCHOOL_SITE_SUBMISSION, { id: s.id, ...variables })) await onChanged();
    } finally {
      setSaving(false);
    }
  };

  return (
    <li className={styles.card} aria-label={title}>
      <div className={styles.head}>
        <KitBadge tone={tone as KitTone}>{words}</KitBadge>
        <strong>{title}</strong>
        <span className={styles.muted}>{formatDate(s.createdAt, true)}</span>
      </div>
      {s.type === 'ADMISSION' && <p>{admissionLine(s)}</p>}
      <Sender s={s} />
      {s.message && <p className={styles.message}>{s.message}</p>}
      <div className={styles.controls}>
        <label className={styles.field}>
          <span>Status</span>
          <KitSelect
            value={s.status}
            options={STATUS_OPTIONS}
            disabled={saving}
            onChange={(e) => void send({ status: e.target.value as SubmissionStatus })}
          />
        </label>
        <KitTextArea
          value={note}
          maxLength={STAFF_NOTE_MAX}
          placeholder="Private note (only your staff see this)"
          onChange={(e) => setNote(e.target.value)}
        />
        <KitButton kind="ghost" disabled={saving || note === stored} onClick={() => void send({ staffNote: note })}>
          Save note
        </KitButton>
      </div>
    </li>
  );
}

/** The inbox: applications and messages sent through the website's forms, 30 to a page, newest first. */
export function WebsiteInbox() {
  const [type, setType] = useState<TypeTab>('ALL');
  const [status, setStatus] = useState<SubmissionStatus | ''>('');
  const [page, setPage] = useState(1);
  const query = useQuery(GET_SCHOOL_SITE_SUBMISSIONS, {
    variables: { type: type === 'ALL' ? null : type, status: status || null, page, limit: INBOX_PAGE_SIZE },
    fetchPolicy: 'network-only',
  });
  const data = query.data?.schoolSiteSubmissions;
  const reload = async () => {
    await query.refetch().catch(() => undefined);
  };

  let body;
  if (query.loading && !data) body = <p>Loading…</p>;
  else if (query.error && !data) body = <p role="alert">Couldn&apos;t load the inbox. Check your connection.</p>;
  else if (!data?.items.length) body = <p className={styles.muted}>Nothing here yet.</p>;
  else
    body = (
      <ul className={styles.list} aria-label="Submissions">
        {data.items.map((s) => (
          <SubmissionCard key={s.id} s={s} onChanged={reload} />
        ))}
      </ul>
    );

  return (
    <KitPage
      title={<>Inbox {data && data.newCount > 0 && <KitBadge tone="warn">{`${data.newCount} new`}</KitBadge>}</>}
      hint="Applications and messages from your website."
    >
      <div className={styles.filters}>
        <KitTabs
          tabs={TYPE_TABS}
          value={type}
          onChange={(value) => {
            setType(value);
            setPage(1);
          }}
        />
        <label className={styles.field}>
          <span>Status</span>
          <KitSelect
            value={status}
            placeholder="Any"
            options={STATUS_OPTIONS}
            onChange={(e) => {
              setStatus(e.target.value as SubmissionStatus | '');
              setPage(1);
            }}
          />
        </label>
      </div>
      {body}
      <div className={styles.pager}>
        <KitButton kind="ghost" disabled={page <= 1} onClick={() => setPage((p) => Math.max(1, p - 1))}>
          Newer
        </KitButton>
        <KitButton kind="ghost" disabled={!data?.hasMore} onClick={() => setPage((p) => p + 1)}>
          Older
        </KitButton>
        {data && <span className={styles.muted}>{`${data.total} in total`}</span>}
      </div>
    </KitPage>
  );
}
