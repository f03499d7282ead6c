import type { FaqSource } from '../faqSource';

export const assignments: readonly FaqSource[] = [
  [
    'How do I publish an assignment so students can see it?',
    'Create the assignment with its class, subject, instructions and due date, then click Publish. Drafts are only visible to you.',
  ],
  [
    'Can I bulk-grade an assignment?',
    'Yes. Open the submissions, select several and give them the same score and feedback, then adjust any that need their own.',
  ],
  [
    'What happens to late submissions?',
    'Work handed in after the due date is marked Late. You decide whether to accept it and can still grade it.',
  ],
  [
    'Can I attach files to an assignment?',
    'Yes, when you are online. Add the files while creating the assignment; students download them from the assignment.',
  ],
];

export const questions: readonly FaqSource[] = [
  [
    "What's the difference between a Draft and Submitted question?",
    'A draft is still yours to edit and is not used anywhere. A submitted question waits for approval; once approved it can be used in exams.',
  ],
  [
    'Can I paste questions from Microsoft Word?',
    'Yes. Use Import to read a Word document, or paste the text into the tagged-text import, which splits it into questions and options for you to check.',
  ],
  [
    'How do I write a maths formula in a question?',
    'Use the formula button in the editor and type the formula; it is shown as proper maths in the question and on the printed paper.',
  ],
  [
    'How do I add a picture to a question?',
    'Use the picture button in the editor while online. Pictures chosen offline are kept on your computer and uploaded when you reconnect.',
  ],
  ['My question was returned. What now?', 'Read the comment on it, edit the question and submit it again.'],
  [
    'How do I write an open-answer question?',
    'Choose the open-answer type and add a rubric with the criteria and marks, so the answer can be marked fairly.',
  ],
  [
    'Can I reuse questions from earlier exams?',
    'Yes. Approved questions stay in the question bank and can be added to new exams.',
  ],
  [
    'How do I tag a question by topic?',
    'Choose the topic when writing the question. Tags help you and others find questions later.',
  ],
  [
    'Can I delete a question?',
    'You can delete your drafts. A question already used in an exam is kept so past results stay correct.',
  ],
];

export const sports: readonly FaqSource[] = [
  [
    "How do I enter an event's results as a sports official?",
    'Open Sports, choose the meet and the event, and enter each place. Results appear on the scoreboard and in the house standings as soon as they sync.',
  ],
  [
    'I entered a wrong result. Can I fix it?',
    'Yes. Open the event and edit the result; the standings update and the change is recorded.',
  ],
  [
    "Why can't I enter results for an event?",
    'Only officials chosen for the meet can enter results. Ask your administrator to add you.',
  ],
  [
    'Can I enter results offline?',
    'Yes. Results are saved on your device and sent when you reconnect; the scoreboard on other screens updates after that.',
  ],
];

export const offline: readonly FaqSource[] = [
  [
    'What does the offline badge mean?',
    'Your device cannot reach the server. Keep working: changes are saved on your device and sent automatically when the connection returns.',
  ],
  [
    'How do backups work on my computer?',
    'The app makes an encrypted backup of your data on this computer once a day while you are signed in, and you can export your own backup in Settings → Sync & Data → Backup & Restore.',
  ],
  [
    "I'm locked out after being idle — what happened?",
    'After 15 minutes without use the app locks to protect your data. Enter your password to unlock; nothing is lost.',
  ],
  [
    'My change shows as unsynced for a long time — what should I do?',
    'Check your connection, then open the Sync Centre from Settings → Sync & Data. It shows why the change is waiting, and you can retry it. Contact your administrator if it keeps failing.',
  ],
  [
    'How do I sync manually?',
    'Settings → Sync & Data → Sync now. It sends your changes and fetches the latest from the server.',
  ],
  [
    'What is a sync conflict?',
    'Someone else changed the same record while you were offline. Open the Sync Centre and choose which version to keep.',
  ],
  [
    'Can I sign in without internet?',
    'Yes, once you have signed in online on this computer. You can then unlock offline with your password for up to 14 days.',
  ],
  [
    'Will I lose my work if I sign out?',
    'If some changes have not been sent yet you are warned first. Connect and sync before signing out to keep them.',
  ],
  [
    'What needs a connection?',
    'Signing in for the first time, uploading files and pictures, your signature, and a few screens showing live data. Everything else works offline.',
  ],
  [
    'How long can I work offline?',
    'Up to 14 days since your device last reached the server. After that, connect and sign in online once.',
  ],
  [
    'What does "Purge sync log" do?',
    'It clears the list of changes that were sent more than a week ago. Unsent changes are kept.',
  ],
];

export const account: readonly FaqSource[] = [
  [
    'How do I change my password?',
    'Settings → Security → Change Password. Enter your current password and the new one twice; it needs at least 8 characters. You need to be online.',
  ],
  [
    'What is the Admin entry in my sidebar?',
    'It lists the administrative screens your administrator has given you through permissions, such as reports or attendance monitoring. You only see it when you have at least one.',
  ],
  [
    'How do I add my signature?',
    'Settings → Signature. Draw it or upload a photo of it; you need to be online.',
    [
      'To draw it, click Draw signature, sign in the box and click Use this signature.',
      'To upload it, sign in dark ink on white paper, take a photo and click Upload a photo; the background is removed for you.',
      'To change it, draw or upload again, or click Remove.',
    ],
  ],
  ['How do I update my profile?', 'Settings → Profile → Edit. Change your details and click Save Profile.'],
  [
    'How do I upload my certificates?',
    'Settings → Documents → Manage, then Add a document. Give it a name and type, upload the file, and click Save Documents.',
  ],
  [
    'Who can see my bank details?',
    'Only your school administration, for payroll. They are not shared with anyone else.',
  ],
  [
    'How do I sign out?',
    'Settings → Account → Sign out of account. You are warned first if any changes have not been sent.',
  ],
  ['How do I deactivate my account?', 'Ask your school administrator; accounts are deactivated by the school.'],
];
