import type { FaqSource } from '../faqSource';

export const reports: readonly FaqSource[] = [
  [
    "What's the difference between Weekly, Mid-Term, and Terminal reports?",
    "Weekly reports are short notes on each student's week, sent to parents. Mid-term reports show progress halfway through a term. Terminal reports are the full end-of-term report cards with grades, positions, affective ratings and comments.",
  ],
  [
    'What is the Accountability Ledger?',
    'The ledger is a tamper-evident record of important changes, such as grade edits, deletions and approvals, kept by the server in order. Each entry is linked to the one before, so any change to past entries would show.',
  ],
  [
    'How do I generate terminal reports?',
    "Go to Reports → Terminal, choose the session, term and class, and generate. Check the reports, add the principal's comments and publish them when ready.",
    [
      'Make sure all grades and CASS scores for the term are in.',
      'Open Reports → Terminal and choose the class.',
      'Generate, review and add comments.',
      'Publish to make them visible to parents.',
    ],
  ],
  [
    'How do I choose what appears on the report card?',
    'Settings → Report Preferences. Each group, such as Administrative Details, Affective Areas or Student Details, has switches for what is printed, and you can set the grading system and rating keys there.',
  ],
  [
    "How do I add the school stamp and principal's signature to reports?",
    "Upload the stamp in Settings → Branding and the signature in Settings → Signature, then turn on School stamp and Principal's signature in Settings → Report Preferences.",
  ],
  [
    'How are class positions worked out?',
    'Positions rank students in a class by their average for the term. The server works them out when reports are generated; turn Position off in Report Preferences if you prefer not to show them.',
  ],
  [
    'How do missing, absent and excused CASS scores count?',
    "A missing score has not been entered yet and is left out until it is. An absent score counts as zero. An excused score is left out of the student's average altogether, so the student is not penalised.",
  ],
  [
    'Can I print reports for a whole class at once?',
    'Yes. On Reports → Terminal choose the class and Print all. The reports are made into one PDF, one student per page.',
  ],
  [
    'How do I set default comments?',
    'Settings → Report Preferences → Remark Text holds a default academic summary and behavioural note. They fill new reports and can be changed for each student.',
  ],
  [
    'What is the final year average?',
    'In the last term of a session it is the average of all terms. Turn on Final year average in Report Preferences to print it on the last report card.',
  ],
  [
    'How do weekly reports reach parents?',
    'Teachers write them during the week and they are sent at the weekly report time. Parents see them in the parent app.',
  ],
  [
    'What is the school health report?',
    'A monthly summary of attendance, results, teaching quality and finance, sent on the day set in Settings → School Health Report Settings. It shows how the school is doing at a glance.',
  ],
  [
    'What is cross-school benchmarking?',
    "If you opt in, the school's anonymised figures are compared with similar schools so you can see where you stand. Nothing that identifies a student or staff member leaves the school.",
  ],
  [
    'What are early-warning alerts?',
    'Alerts flag students who may be struggling, for example after several absences in a row, a drop in grades or repeated discipline issues, so staff can step in early. Set which alerts you get in Settings → Early-Warning Alerts.',
  ],
  [
    'How is the risk score calculated?',
    "Each student's risk score combines attendance, grades, behaviour and other signals, each with a weight set in Settings → Early-Warning Weights. The score places the student in a band from low to high.",
  ],
  [
    'What is the Control Room?',
    'The Control Room shows what is happening in school right now: lessons without a teacher, late check-ins, open incidents and cover needed. Set what it watches in Settings → Control Room.',
  ],
  [
    "How do I see a record's history?",
    "Click the history button on a record, such as a grade or a student's record. It lists every recorded change from the accountability ledger with who made it and when.",
  ],
  [
    'What is school memory?',
    'School memory keeps notes of decisions, events and lessons learnt so that they are not lost when staff change. You can search it like the rest of the app.',
  ],
  [
    'What are continuity incidents?',
    'A continuity incident is anything that disrupts teaching, such as a power cut or a flood. Recording it, with the steps taken, builds the continuity plan in Settings → Continuity.',
  ],
  [
    'Can I export report data?',
    'Yes. Most report screens have Export, which saves a CSV file through the download centre.',
  ],
  [
    'Why is a student missing from the class report?',
    "The student may be deactivated, in another section, or have no grades for the term. Check the student's record and class, and that their grades are entered.",
  ],
  [
    'How do I republish a report after a correction?',
    'Correct the grade or comment, regenerate the report for that student and publish again. Parents see the new version.',
  ],
  [
    'What does the analytics dashboard show?',
    'Attendance rates, grade trends by class and subject, exam results and engagement over time. The figures are worked out on this computer from your local data, so the dashboard works offline.',
  ],
  [
    'How do I record a disciplinary case?',
    "Go to the student's record and add a disciplinary entry with the date, what happened and the action taken. Whether parents and students see it is set in Report Preferences.",
  ],
  [
    'What is personal development on reports?',
    'The affective, psychomotor and cognitive ratings, such as punctuality, neatness or teamwork, rated on the rating key. Choose which appear in Settings → Report Preferences.',
  ],
  [
    'How do I change the grading scale?',
    'Settings → Report Preferences → Grading System. Each row is a score range, a grade and a remark. Changes apply to reports generated afterwards.',
  ],
  [
    'How do I change the rating keys?',
    'Settings → Report Preferences → Rating Keys. Each row is a key, such as 5, and what it means, such as Excellent.',
  ],
  [
    'Can I hide the position from parents?',
    'Yes. Turn off Position in Settings → Report Preferences → Administrative Details. Reports generated afterwards leave it out.',
  ],
  [
    'Why does the report card show an old signature?',
    'Reports already generated keep the signature of the time. Regenerate the report after changing the signature in Settings → Signature.',
  ],
  [
    'How do I share a report card with a parent who has no app?',
    'Print the report card or save it as a PDF from Reports → Terminal and hand it over or send it. The printed copy matches what parents see in the app.',
  ],
  [
    'How do I view the ledger?',
    'Go to Oversight → Accountability Ledger. You can filter by date, person and kind of change. Staff need the View audit ledger permission to open it.',
  ],
];
