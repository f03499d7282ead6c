import { useQuery } from '@apollo/client';
import { useState } from 'react';
import { useSchoolIdForRole } from '@/core/app/session/useSchoolIdForRole';
import { describeServerError } from '@/core/data/errors';
import { KitBadge, KitField, KitPage, KitSelect, KitTable, kitStyles, type KitColumn } from '@/core/ui/compact/kit';
import { GET_ENGAGEMENT_OVERVIEW, type ClassEngagement, type DisengagedStudent } from '../api/engagement';
import { useEngagementClassOptions } from '../hooks/useEngagementClassOptions';
import { activeShare, cutListNote, lastActiveText } from '../utils/engagementFormat';
import styles from './Engagement.module.css';
import { ErrorNotice } from '@/core/ui/kit/ScreenStates';

const CLASS_COLUMNS: ReadonlyArray<KitColumn<ClassEngagement>> = [
  { head: 'Class', cell: (row) => row.name },
  { head: 'Students', cell: (row) => row.students },
  { head: 'Active this week', cell: (row) => activeShare(row.activeThisWeek, row.students) },
  { head: 'Average XP this term', cell: (row) => row.averageXp },
];

const STUDENT_COLUMNS: ReadonlyArray<KitColumn<DisengagedStudent>> = [
  {
    head: 'Student',
    cell: (row) => (
      <>
        {row.name} {row.lostStreak && <KitBadge tone="muted">lost a streak</KitBadge>}
      </>
    ),
  },
  { head: 'Class', cell: (row) => row.className },
  { head: 'Last active', cell: lastActiveText },
  { head: 'Level', cell: (row) => row.level },
];

/** How students use the student app: the school's figures, each class's, and who needs a nudge. */
export function EngagementOverview() {
  const schoolId = useSchoolIdForRole('admin');
  const classes = useEngagementClassOptions();
  const [classSectionId, setClassSectionId] = useState('');
  const query = useQuery(GET_ENGAGEMENT_OVERVIEW, {
    variables: { schoolId: schoolId ?? '', classSectionId: classSectionId || null },
    skip: !schoolId,
    fetchPolicy: 'no-cache',
  });
  const overview = query.data?.engagementOverview;

  return (
    <KitPage
      title="Student engagement"
      hint="Activity in the student app — reading, quizzes, games and assignments. Attendance isn't counted."
    >
      <KitField label="Class">
        <KitSelect
          value={classSectionId}
          onChange={(event) => setClassSectionId(event.target.value)}
          placeholder="All classes"
          options={classes.map((option) => [option.id, option.label] as const)}
        />
      </KitField>
      {query.error ? (
        <ErrorNotice>{describeServerError(query.error, "Couldn't load engagement.")}</ErrorNotice>
      ) : !overview ? (
        <p className={kitStyles.hint}>Loading…</p>
      ) : (
        <>
          <div className={styles.figures}>
            <Figure value={overview.totalStudents} label="Students" />
            <Figure value={overview.activeThisWeek} label="Active in the last 7 days" />
            <Figure value={overview.disengagedCount} label="Inactive for over a week" />
          </div>
          <section className={styles.card} aria-label="By class">
            <h2 className={styles.cardTitle}>By class</h2>
            <KitTable columns={CLASS_COLUMNS} rows={overview.classes} rowKey="classSectionId" />
          </section>
          <section className={styles.card} aria-label="Needs a nudge">
            <h2 className={styles.cardTitle}>Needs a nudge</h2>
            <KitTable
              columns={STUDENT_COLUMNS}
              rows={overview.disengaged}
              rowKey="studentId"
              empty="Everyone has used the app in the last week."
            />
            {cutListNote(overview.disengaged.length, overview.disengagedCount) && (
              <p className={kitStyles.hint}>{cutListNote(overview.disengaged.length, overview.disengagedCount)}</p>
            )}
          </section>
        </>
      )}
    </KitPage>
  );
}

function Figure({ value, label }: { value: number; label: string }) {
  return (
    <div className={styles.figure}>
      <div className={styles.figureValue}>{value}</div>
      <div>{label}</div>
    </div>
  );
}
