import { useMemo, useState } from 'react';
import { useAppSelector } from '@/core/app/store/hooks';
import { errorText } from '@/core/data/errors';
import { useLoadFromDB } from '@/core/data/useLoadFromDB';
import { KitButton, KitField, KitInput, KitPage, KitSelect } from '@/core/ui/compact/kit';
import { useNotify } from '@/core/ui/compact/kitHelpers';
import { Spinner } from '@/core/ui/kit/Spinner';
import { useCurriculumLibrary } from '../hooks/useCurriculumLibrary';
import {
  nationalImportMessage,
  type ClassGradeChoice,
  type SubjectChoice,
  type TopicRow,
} from '../utils/curriculumLibrary';
import { BulkImportTopicsDialog } from './BulkImportTopicsDialog';
import { CurriculumFiltersBar } from './CurriculumFiltersBar';
import styles from './CurriculumLibrary.module.css';
import { CurriculumTopicRow } from './CurriculumTopicRow';

export interface AdminCurriculumLibraryProps {
  subjects?: SubjectChoice[];
  classGrades?: ClassGradeChoice[];
  schoolId?: string;
  adminId?: string;
  adminModel?: string;
}

/** A subject and class chosen in one of the bars. */
function SubjectClassChoice({
  label,
  subjects,
  classGrades,
  subject,
  grade,
  onSubject,
  onGrade,
}: {
  label: string;
  subjects: readonly SubjectChoice[];
  classGrades: readonly ClassGradeChoice[];
  subject: string;
  grade: string;
  onSubject: (id: string) => void;
  onGrade: (grade: string) => void;
}) {
  return (
    <>
      <KitField label={label}>
        <KitSelect
          value={subject}
          placeholder="Select subject"
          options={subjects.map((s) => [s.id, s.name] as const)}
          onChange={(e) => onSubject(e.target.value)}
        />
      </KitField>
      <KitField label="Class">
        <KitSelect
          value={grade}
          placeholder="Select class"
          options={classGrades.map((c) => [String(c.classGrade), c.name] as const)}
          onChange={(e) => onGrade(e.target.value)}
        />
      </KitField>
    </>
  );
}

/**
 * The school's curriculum library: teachers' topics to approve or reject, one topic added by hand,
 * the national curriculum's topics of a subject and class, and many topics from CSV text.
 */
export function AdminCurriculumLibrary(props: AdminCurriculumLibraryProps) {
  const school = useAppSelector((state) => state.school.school);
  const schoolId = props.schoolId ?? (school?.id ? String(school.id) : undefined);
  const library = useCurriculumLibrary({
    schoolId,
    adminId: props.adminId ?? schoolId,
    adminModel: props.adminModel ?? 'School',
  });
  const notify = useNotify();
  const stored = useLoadFromDB<{ id: string; name?: string | null }>({
    store: 'subjects',
    pageSize: 500,
    enabled: !props.subjects && Boolean(schoolId),
  });
  const subjects = useMemo<SubjectChoice[]>(
    () => props.subjects ?? stored.items.map((s) => ({ id: s.id, name: s.name ?? '' })),
    [props.subjects, stored.items],
  );
  const classNames = (school?.educationSystem as { classes?: unknown } | undefined)?.classes;
  const classGrades = useMemo<ClassGradeChoice[]>(
    () =>
      props.classGrades ??
      (Array.isArray(classNames) ? classNames.map((name, i) => ({ classGrade: i, name: String(name) })) : []),
    [props.classGrades, classNames],
  );
  const subjectName = (id: string) => subjects.find((s) => s.id === id)?.name ?? '';
  const className = (grade: string) => classGrades.find((c) => String(c.classGrade) === grade)?.name ?? '';

  const [bulkOpen, setBulkOpen] = useState(false);
  const [national, setNational] = useState({ subject: '', grade: '', message: '' });
  const [adding, setAdding] = useState({ subject: '', grade: '', title: '', objective: '', message: '' });

  const importNational = async () => {
    setNational((n) => ({ ...n, message: '' }));
    const names = [subjectName(national.subject), className(national.grade)] as const;
    let message: string;
    try {
      const made = await library.importNational({
        subject: national.subject,
        classGrade: Number(national.grade),
        classLabel: names[1],
        subjectName: names[0],
      });
      message = nationalImportMessage(made.length, ...names);
    } catch (error) {
      message = errorText(error, 'Could not import the national curriculum.');
    }
    setNational((n) => ({ ...n, message }));
  };

  const canAdd = Boolean(adding.subject && adding.grade !== '' && adding.title.trim()) && !library.creating;
  const addTopic = async () => {
    if (!canAdd) return;
    setAdding((a) => ({ ...a, message: '' }));
    const title = adding.title.trim();
    const objective = adding.objective.trim();
    try {
      const topic = await library.createTopic({
        subject: adding.subject,
        classGrade: Number(adding.grade),
        title,
        ...(objective ? { objective } : {}),
      });
      setAdding((a) => ({ ...a, title: '', objective: '', message: `Added "${topic?.title ?? title}".` }));
    } catch (error) {
      setAdding((a) => ({ ...a, message: errorText(error, 'Could not add the topic.') }));
    }
  };

  /** Runs a review or import; a failure is an error toast and the list stays as it was. */
  const attempt = async (run: () => Promise<unknown>, fallback: string) => {
    try {
      await run();
      return true;
    } catch (error) {
      notify('error', errorText(error, fallback));
      return false;
    }
  };
  const bulkImport = (request: { subject: string; classGrade: number; rows: TopicRow[] }) =>
    attempt(() => library.bulkImport(request), 'Could not import the topics.');
  const reviewBusy = library.approving || library.rejecting;
  const { topics, loading } = library;

  return (
    <KitPage
      title="Curriculum Library"
      actions={<KitButton onClick={() => setBulkOpen(true)}>Bulk Import (CSV)</KitButton>}
    >
      <section className={styles.bar} aria-label="National curriculum">
        <SubjectClassChoice
          label="Import national curriculum — subject"
          subjects={subjects}
          classGrades={classGrades}
          subject={national.subject}
          grade={national.grade}
          onSubject={(subject) => setNational((n) => ({ ...n, subject }))}
          onGrade={(grade) => setNational((n) => ({ ...n, grade }))}
        />
        <KitButton
          disabled={!national.subject || national.grade === '' || library.importingNational}
          onClick={() => void importNational()}
        >
          {library.importingNational ? 'Importing…' : 'Import'}
        </KitButton>
        {national.message && (
          <p className={styles.message} role="status">
            {national.message}
          </p>
        )}
      </section>
      <section className={styles.bar} aria-label="Add a topic">
        <SubjectClassChoice
          label="Add a topic — subject"
          subjects={subjects}
          classGrades={classGrades}
          subject={adding.subject}
          grade={adding.grade}
          onSubject={(subject) => setAdding((a) => ({ ...a, subject }))}
          onGrade={(grade) => setAdding((a) => ({ ...a, grade }))}
        />
        <KitField label="Topic title">
          <KitInput
            value={adding.title}
            placeholder="e.g. Fractions"
            onChange={(e) => setAdding((a) => ({ ...a, title: e.target.value }))}
            onKeyDown={(e) => {
              if (e.key === 'Enter') void addTopic();
            }}
          />
        </KitField>
        <KitField label="Objective (optional)">
          <KitInput
            value={adding.objective}
            onChange={(e) => setAdding((a) => ({ ...a, objective: e.target.value }))}
          />
        </KitField>
        <KitButton disabled={!canAdd} onClick={() => void addTopic()}>
          {library.creating ? 'Adding…' : 'Add Topic'}
        </KitButton>
        {adding.message && (
          <p className={styles.message} role="status">
            {adding.message}
          </p>
        )}
      </section>
      <CurriculumFiltersBar
        filters={library.filters}
        onFiltersChange={library.setFilters}
        subjects={subjects}
        classGrades={classGrades}
      />
      {loading && topics.length === 0 ? (
        <Spinner message="Loading topics…" />
      ) : topics.length === 0 ? (
        <p className={styles.empty}>No curriculum topics match the current filters.</p>
      ) : (
        <div className={`${styles.list} ${loading ? styles.busy : ''}`} aria-busy={loading} aria-label="Topics">
          {loading && <p className={styles.meta}>Updating topics…</p>}
          {topics.map((topic) => (
            <CurriculumTopicRow
              key={topic.id}
              topic={topic}
              isBusy={reviewBusy}
              onApprove={(id) => void attempt(() => library.approveTopic(id), 'Could not approve the topic.')}
              onReject={(id) => void attempt(() => library.rejectTopic(id), 'Could not reject the topic.')}
            />
          ))}
        </div>
      )}
      {bulkOpen && (
        <BulkImportTopicsDialog
          subjects={subjects}
          classGrades={classGrades}
          isImporting={library.importing}
          onImport={bulkImport}
          onClose={() => setBulkOpen(false)}
        />
      )}
    </KitPage>
  );
}
