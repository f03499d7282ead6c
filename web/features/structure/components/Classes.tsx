import { useCallback, useEffect, useMemo, useState } from 'react';
import { DB } from '@/core/data/DB';
import { useLoadFromDB } from '@/core/data/useLoadFromDB';
import { formatPersonName } from '@/core/format/personName';
import { useSyncReload } from '@/core/sync/hooks/useSyncReload';
import { useOnlineStatus } from '@/core/sync/useOnlineStatus';
import { Prompt } from '@/core/ui/kit/Prompt';
import {
  CREATE_CLASS_SECTION,
  DELETE_CLASS_SECTION,
  SET_CLASS_TEACHER,
  UPDATE_CLASS_SECTION,
} from '../api/classSections';
import { useSectionChanges } from '../hooks/useSectionChanges';
import {
  className,
  classTeacherCandidates,
  groupSections,
  isRetired,
  ledSections,
  orderClasses,
  sectionEditPlan,
  sectionEditToast,
  sectionTeacherId,
  type ClassRecord,
  type SectionRecord,
} from '../utils/classList';
import { AddSectionForm } from './AddSectionForm';
import { EditSectionForm, type TeacherOption } from './EditSectionForm';
import { SectionCard } from './SectionCard';
import styles from './Classes.module.css';

const OFFLINE_TEXT =
  "You're offline. Connect to the internet to add, edit or remove sections, or change a class teacher.";

/** The administrator's classes with their sections: sections added, renamed, removed and given a class teacher. */
export function Classes() {
  const isOnline = useOnlineStatus();
  const [classes, setClasses] = useState<ClassRecord[] | null>(null);
  const sections = useLoadFromDB<SectionRecord>({ store: 'class_sections_with_details', pageSize: 500 });
  const teachers = useLoadFromDB({ store: 'teachers', pageSize: 1000 });
  const { run, refresh, busy, notify } = useSectionChanges(sections.reload, teachers.reload);
  const [adding, setAdding] = useState<string | null>(null);
  const [editing, setEditing] = useState<string | null>(null);
  const [removing, setRemoving] = useState<SectionRecord | null>(null);

  // Read on mount, and again when a sync brings classes: a list opened before the first pull would
  // otherwise stay empty until it is opened again.
  const loadClasses = useCallback(() => {
    DB.getAll('classes')
      .then((rows) => setClasses(rows as ClassRecord[]))
      .catch((error: unknown) => {
        console.error('[Classes] classes read failed:', error);
        setClasses((current) => current ?? []);
      });
  }, []);
  useEffect(loadClasses, [loadClasses]);
  useSyncReload('classes', loadClasses);

  const ordered = useMemo(() => orderClasses(classes ?? []), [classes]);
  const byClass = useMemo(() => groupSections(sections.items), [sections.items]);
  const names = useMemo(() => new Map(ordered.map((c) => [c.id, c.name])), [ordered]);
  const led = useMemo(() => ledSections(sections.items, names), [sections.items, names]);
  const candidates = useMemo(() => classTeacherCandidates(teachers.items), [teachers.items]);
  const teacherNames = useMemo(
    () => new Map(teachers.items.map((t) => [String(t.id), formatPersonName(t)])),
    [teachers.items],
  );

  const canChange = isOnline && !busy;
  // The name as the teacher's own record gives it (with the title), else as the section's view has it.
  const teacherNameOf = (section: SectionRecord) => {
    const id = sectionTeacherId(section);
    if (!id) return null;
    return teacherNames.get(id) ?? (section.classTeacher ? formatPersonName(section.classTeacher) : null);
  };

  async function addSection(level: ClassRecord, name: string) {
    const section = name.trim();
    const { data, error } = await run('Adding section…', CREATE_CLASS_SECTION, {
      input: { class: level.id, section },
    });
    if (!data?.createClassSection) {
      notify('error', error ?? 'Could not add the section.');
      return;
    }
    setAdding(null);
    notify('success', `Section ${data.createClassSection.section ?? section} added to ${className(level.name)}`);
    await refresh();
  }

  async function saveSection(section: SectionRecord, entry: string, teacherId: string | null) {
    const plan = sectionEditPlan(section, entry, teacherId);
    if (!plan.rename && !plan.teacher) {
      setEditing(null);
      return;
    }
    if (plan.rename) {
      const { data, error } = await run('Renaming section…', UPDATE_CLASS_SECTION, {
        input: { id: section.id, section: plan.rename },
      });
      if (!data?.updateClassSection) {
        notify('error', error ?? 'Could not rename the section.');
        return;
      }
    }
    let teacherName: string | null | undefined;
    if (plan.teacher) {
      const { data, error } = await run('Saving class teacher…', SET_CLASS_TEACHER, {
        classSection: section.id,
        teacher: plan.teacher.id,
      });
      if (!data?.setClassTeacher) {
        notify('error', error ?? 'Could not change the class teacher.');
        if (plan.rename) await refresh();
        return;
      }
      teacherName = plan.teacher.id
        ? (teacherNames.get(plan.teacher.id) ?? formatPersonName(data.setClassTeacher.classTeacher))
        : null;
    }
    setEditing(null);
    notify('success', sectionEditToast(String(section.section ?? ''), plan.rename, teacherName));
    await refresh(!!plan.teacher);
  }

  async function removeSection(section: SectionRecord) {
    setRemoving(null);
    const { data, error } = await run('Removing section…', DELETE_CLASS_SECTION, { id: section.id });
    if (data?.deleteClassSection?.success !== true) {
      notify('error', error ?? data?.deleteClassSection?.message ?? 'Could not remove the section.');
      return;
    }
    await DB.removeMany('class_sections', [section.id]).catch((failure: unknown) =>
      console.error('[Classes] local section not removed:', failure),
    );
    notify('success', `Section ${section.section ?? ''} removed`);
    await refresh(true);
  }

  const loading = classes === null || sections.loading;
  const removingClass = removing ? className(names.get(String(removing.classId ?? removing.class?.id ?? ''))) : '';

  return (
    <div className={styles.page}>
      {!isOnline && (
        <p className={styles.offline} role="status">
          {OFFLINE_TEXT}
        </p>
      )}
      {!loading && ordered.length === 0 && <p className={styles.empty}>No classes have been set up yet.</p>}
      {ordered.map((level) => {
        const retired = isRetired(level);
        const list = byClass.get(level.id) ?? [];
        return (
          <section key={level.id} className={styles.group} aria-label={className(level.name)}>
            <header className={styles.groupHead}>
              <div>
                <h2 className={styles.className}>{className(level.name)}</h2>
                <span className={styles.category}>{level.category ?? ''}</span>
              </div>
              {retired ? (
                <span
                  className={styles.graduated}
                  title="This class's students have graduated. It is kept for their records."
                >
                  Graduated
                </span>
              ) : (
                <button
                  type="button"
                  className={styles.button}
                  disabled={!canChange}
                  onClick={() => {
                    setEditing(null);
                    setAdding(level.id);
                  }}
                >
                  Add section
                </button>
              )}
            </header>
            {retired && (
              <p className={styles.hint}>This class&apos;s students have graduated. It is kept for their records.</p>
            )}
            {adding === level.id && (
              <AddSectionForm
                busy={busy}
                isOnline={isOnline}
                onAdd={(name) => void addSection(level, name)}
                onCancel={() => setAdding(null)}
              />
            )}
            <div className={styles.sections}>
              {list.map((section) =>
                editing === section.id ? (
                  <EditSectionForm
                    key={section.id}
                    section={section}
                    candidates={candidates.map((t): TeacherOption => ({
                      id: String(t.id),
                      name: formatPersonName(t),
                      leads:
                        led.get(String(t.id))?.sectionId === section.id ? null : (led.get(String(t.id))?.label ?? null),
                    }))}
                    busy={busy}
                    isOnline={isOnline}
                    onSave={(entry, teacherId) => void saveSection(section, entry, teacherId)}
                    onCancel={() => setEditing(null)}
                  />
                ) : (
                  <SectionCard
                    key={section.id}
                    section={section}
                    className={className(level.name)}
                    teacherName={teacherNameOf(section)}
                    changeable={!retired}
                    removable={!retired && list.length > 1}
                    disabled={!canChange}
                    onEdit={() => {
                      setAdding(null);
                      setEditing(section.id);
                    }}
                    onRemove={() => setRemoving(section)}
                  />
                ),
              )}
            </div>
          </section>
        );
      })}
      <Prompt
        show={removing !== null}
        setShow={(show) => !show && setRemoving(null)}
        header={removing ? `Remove section ${removing.section ?? ''}?` : ''}
        text={
          removing
            ? `${removingClass} ${removing.section ?? ''} will be removed, along with its timetable and class-teacher assignment. Only a section with no students and no attendance, reports or assignments can be removed.`
            : ''
        }
        onClick={() => removing && void removeSection(removing)}
      />
    </div>
  );
}
