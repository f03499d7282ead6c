import { useState, type UIEvent } from 'react';
import { useAppSelector } from '@/core/app/store/hooks';
import { useLoadFromDB } from '@/core/data/useLoadFromDB';
import { titleCase } from '@/core/format/textCase';
import { KitButton, KitTabs } from '@/core/ui/compact/kit';
import kit from '@/core/ui/compact/kit.module.css';
import { classLevelName, useEducationSystemLevels } from '@/features/structure';
import { copyQuestionsToSection, copySectionWithNewIds } from '../utils/import/importModel';
import { tokensToText } from '../utils/import/inlineMathToken';
import {
  QUESTION_STATUS_LABELS,
  type QuestionItem,
  type QuestionSection,
  type QuestionSetRow,
} from '../utils/questionSet';
import { DocumentImportPanel } from './DocumentImportPanel';
import styles from './QuestionBank.module.css';

/** The status pills, in order; no status shows every set. */
export const QUESTION_STATUS_FILTERS: ReadonlyArray<readonly [string, string]> = [
  ['', 'All'],
  ['APPROVED', 'Approved'],
  ['SUBMITTED', 'Submitted'],
  ['PENDING', 'Pending'],
  ['DISAPPROVED', 'Disapproved'],
  ['DRAFT', 'Draft'],
];

const PAGE_SIZE = 30;

export interface ImportQuestionsPanelProps {
  currentSectionId: string;
  onCopyQuestions: (questions: QuestionItem[]) => void;
  onCopySections: (sections: QuestionSection[]) => void;
  onClose: () => void;
}

const plainText = (html: string) =>
  tokensToText(html)
    .replace(/<[^>]*>/g, ' ')
    .replace(/\s+/g, ' ')
    .trim();

const statusLabel = (status: string | null | undefined) =>
  (QUESTION_STATUS_LABELS as Record<string, { label: string } | undefined>)[status ?? '']?.label ?? status ?? '';

/** The ticked questions of all the set's sections, in the set's order. */
export function tickedQuestions(sections: readonly QuestionSection[], ticked: ReadonlySet<string>): QuestionItem[] {
  return sections.flatMap((s) => (s.questions ?? []).filter((q) => ticked.has(q.id)));
}

/** Copies questions or whole sections from the sets on this computer, or imports a document. */
export function ImportQuestionsPanel({
  currentSectionId,
  onCopyQuestions,
  onCopySections,
  onClose,
}: ImportQuestionsPanelProps) {
  const teacherId = useAppSelector((state) => String((state.teacher.teacher as { id?: unknown }).id ?? ''));
  const schoolId = useAppSelector((state) => String(state.school.school?.id ?? ''));
  const { classNames } = useEducationSystemLevels();
  const [tab, setTab] = useState<'browse' | 'upload'>('browse');
  const [search, setSearch] = useState('');
  const [status, setStatus] = useState('');
  const [open, setOpen] = useState<QuestionSetRow | null>(null);
  const [ticked, setTicked] = useState<Set<string>>(new Set());
  const [loadingMore, setLoadingMore] = useState(false);
  const isTeacher = teacherId !== '';
  const list = useLoadFromDB<QuestionSetRow>({
    store: 'questions_with_details',
    ftsStore: 'questions',
    filters: { ...(isTeacher ? { teacherId } : {}), ...(status ? { status } : {}) },
    search,
    pageSize: PAGE_SIZE,
    orderBy: 'created_at DESC',
    enabled: isTeacher || schoolId !== '',
  });

  const className = (set: QuestionSetRow) => {
    const level = set.classNum ?? set.class;
    if (level === null || level === undefined) return 'No class set';
    return classLevelName(level, classNames) || 'No class set';
  };
  const subject = (set: QuestionSetRow) => (set.subject?.name ? titleCase(set.subject.name, true) : 'Untitled');

  const loadMore = async () => {
    if (loadingMore || !list.hasMore) return;
    setLoadingMore(true);
    try {
      await list.loadMore();
    } finally {
      setLoadingMore(false);
    }
  };
  const onScroll = (event: UIEvent<HTMLDivElement>) => {
    const box = event.currentTarget;
    if (box.scrollHeight - box.scrollTop - box.clientHeight < 120) void loadMore();
  };

  const sections = open?.sections ?? [];
  const chosen = tickedQuestions(sections, ticked);

  return (
    <div aria-label="Import Questions panel">
      <div className={kit.head}>
        <h2 className={kit.modalTitle}>Import Questions</h2>
        <KitButton kind="ghost" aria-label="Close" onClick={onClose}>
          ✕
        </KitButton>
      </div>
      <KitTabs
        tabs={[
          ['browse', isTeacher ? 'My Questions' : 'School Questions'],
          ['upload', 'Upload Document'],
        ]}
        value={tab}
        onChange={setTab}
      />
      {tab === 'upload' ? (
        <DocumentImportPanel
          onConfirm={(imported) => {
            onCopySections(imported);
            onClose();
          }}
          onCancel={onClose}
        />
      ) : open ? (
        <div>
          <KitButton
            kind="ghost"
            onClick={() => {
              setOpen(null);
              setTicked(new Set());
            }}
          >
            {isTeacher ? 'Back to my questions' : 'Back to school questions'}
          </KitButton>
          <h3>
            {subject(open)} — {open.paper}
          </h3>
          <p>
            Set for: {className(open)}
            {open.exam?.name ? ` · ${open.exam.name}` : ''}
          </p>
          {sections.map((section) => (
            <div key={section.id}>
              <h4>
                {section.name ? titleCase(section.name) : 'Untitled section'} ({section.type})
              </h4>
              <KitButton
                kind="ghost"
                onClick={() => {
                  onCopySections([copySectionWithNewIds(section)]);
                  onClose();
                }}
              >
                Copy as new section
              </KitButton>
              {(section.questions ?? []).map((q, i) => (
                <label key={q.id} style={{ display: 'block' }}>
                  <input
                    type="checkbox"
                    checked={ticked.has(q.id)}
                    onChange={() =>
                      setTicked((all) => {
                        const next = new Set(all);
                        if (!next.delete(q.id)) next.add(q.id);
                        return next;
                      })
                    }
                  />
                  {`Q${i + 1}. ${plainText(String(q.question ?? '')).slice(0, 140)}`}
                </label>
              ))}
            </div>
          ))}
          <div className={kit.modalFoot}>
            <span>Selected questions are copied into the section you opened Import from.</span>
            <KitButton
              disabled={chosen.length === 0}
              onClick={() => {
                onCopyQuestions(copyQuestionsToSection(chosen, currentSectionId));
                setTicked(new Set());
                onClose();
              }}
            >
              Copy {chosen.length || ''} {chosen.length === 1 ? 'Question' : 'Questions'}
            </KitButton>
          </div>
        </div>
      ) : (
        <div>
          <input
            className={kit.field}
            type="search"
            value={search}
            placeholder={isTeacher ? 'Search your questions...' : "Search the school's questions..."}
            onChange={(e) => setSearch(e.target.value)}
          />
          <div role="group" aria-label="Status">
            {QUESTION_STATUS_FILTERS.map(([value, label]) => (
              <KitButton key={label} kind={status === value ? 'primary' : 'ghost'} onClick={() => setStatus(value)}>
                {label}
              </KitButton>
            ))}
          </div>
          <div style={{ maxHeight: '24rem', overflowY: 'auto' }} onScroll={onScroll}>
            {list.loading && list.items.length === 0 ? (
              <span className={styles.smallSpinner} aria-label="Loading" />
            ) : list.items.length === 0 ? (
              <p className={styles.empty}>No questions found.</p>
            ) : (
              list.items.map((set) => {
                const count = (set.sections ?? []).length;
                return (
                  <button
                    key={set.id}
                    type="button"
                    className={kit.link}
                    onClick={() => setOpen(set)}
                    style={{ display: 'block' }}
                  >
                    <strong>{subject(set)}</strong> · {className(set)} · {statusLabel(set.status)}
                    <br />
                    {set.paper} · {set.totalQuestions ?? 0} questions · {count} {count === 1 ? 'section' : 'sections'}
                    {set.exam?.name ? ` · ${set.exam.name}` : ''}
                  </button>
                );
              })
            )}
          </div>
          <p>
            Showing {list.items.length} of {list.total}
          </p>
          {list.hasMore && (
            <KitButton kind="ghost" disabled={loadingMore} onClick={() => void loadMore()}>
              {loadingMore ? 'Loading...' : 'Load more'}
            </KitButton>
          )}
        </div>
      )}
    </div>
  );
}
