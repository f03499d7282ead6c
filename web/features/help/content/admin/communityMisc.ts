import type { FaqSource } from '../faqSource';

export const awards: readonly FaqSource[] = [
  [
    'How are award recommendations generated?',
    'At the end of a term the app suggests students for each award category from their grades, attendance, conduct and points. You can accept, change or add to the suggestions before announcing the awards.',
  ],
  [
    'How does voting work?',
    'Open a vote for an award category, choose who may vote (staff, students or both) and the closing date. Each voter votes once, and the results are shown when the vote closes.',
  ],
  [
    'How do I add an award category?',
    'Go to Awards → Categories, add the name and what it rewards, and choose whether winners are picked by recommendation, by vote or by you.',
  ],
];

export const engagement: readonly FaqSource[] = [
  [
    'What are Student Points?',
    'Points reward good conduct, effort and achievement. Teachers give points with a reason, and totals add up for students and their houses. Set the point reasons and values in Settings → Student Points.',
  ],
  [
    'How do houses and the House Cup work?',
    "Every student belongs to a house. Points and interhouse sports results add to the house's total, and the house with the most at the end of the session wins the House Cup.",
  ],
  [
    'How do I assign students to houses?',
    'Go to Engagement → Houses, create the houses and add students, or let the app share a class out evenly between them.',
  ],
  [
    'What are engagement challenges?',
    'Challenges are short goals, such as a reading week or a perfect-attendance month, that students or houses take part in for points.',
  ],
  [
    'How do clubs work?',
    'Create a club with its patron and meeting time, then add members. Club attendance and activities are kept on the club and can appear on report cards.',
  ],
  [
    'What is the social feed?',
    'The feed shares school news, photos and achievements with staff, students and parents. You decide who may post, and posts can be removed by administrators.',
  ],
  [
    'How do I post an announcement?',
    'Go to Announcements, click New announcement, write it, choose who should see it and publish. It works offline and is sent when you are back online.',
  ],
  [
    'How do I add an event to the calendar?',
    'Go to Events, click New event and give the date, time, place and who it is for. Events appear on the school calendar and can be printed as a PDF calendar.',
  ],
  [
    'Can points be taken away?',
    "Yes. A teacher can give a negative award with a reason, for example for misconduct. It is recorded like any other and shows in the student's points history.",
  ],
];

export const finance: readonly FaqSource[] = [
  [
    "How do I set this term's fees?",
    'Go to Finance → Fees, choose the term and set the amount for each fee type, for the whole school or for particular classes. Applying the fees raises invoices for the students.',
    [
      'Check the fee types in Settings → Fees Structure.',
      'Open Finance → Fees and choose the term.',
      'Enter the amounts and click Apply to create the invoices.',
    ],
  ],
  [
    'How do I correct a payment that was recorded wrongly?',
    'Open the payment and reverse it with a reason, then record the right payment. The reversal and the new payment both stay in the history, so the accounts still add up.',
  ],
  [
    'How do I record a payment?',
    "Open the student's invoice and click Record payment. Enter the amount, the date and how it was paid; a receipt is made that you can print.",
  ],
  [
    'How do I see who still owes fees?',
    'Finance → Outstanding lists students with unpaid balances by class, with the amount owed. You can export the list.',
  ],
  [
    'How do I give a scholarship or discount?',
    'Add a scholarship under Finance → Scholarships with the percentage or amount and the students it covers. It is taken off their invoices.',
  ],
  [
    'How do I record an expense?',
    'Go to Finance → Expenses and add the amount, date, category and who was paid. Expenses appear in the finance summary.',
  ],
  [
    'What are fee types?',
    "Fee types are the kinds of charge, such as tuition, uniform or transport. They are added in Settings → Fees Structure and used when setting each term's fees.",
  ],
  [
    'Can one student pay different fees from the class?',
    "Yes. Set that student's own fees in Finance → Fees; their invoice uses those instead of the class amounts.",
  ],
  [
    'How do online payments work?',
    'Once a payment account is connected in Settings → Finance & Payments, parents can pay invoices online and the payments are recorded automatically.',
  ],
  [
    'How do I print a receipt again?',
    'Open the payment and choose Print receipt. Every receipt can be printed again at any time.',
  ],
];

export const facilities: readonly FaqSource[] = [
  [
    'How do I manage library book loans?',
    'Add books to the library catalogue, then lend them to students or staff from the Library → Loans screen. Overdue loans are listed, and returning a book makes its copy available again.',
  ],
  [
    'How do I allocate hostel rooms?',
    'Set up wards and rooms under Hostel with their capacity, then assign boarders to rooms. A full room cannot take more students.',
  ],
  [
    'How do I record equipment?',
    'Add each item under Facilities → Equipment, with how many units there are and where they are kept. Units can be assigned to staff or rooms.',
  ],
  [
    'How do maintenance requests work?',
    'Anyone with access can report a fault under Maintenance. You assign it, and its status moves from open to done, with the cost recorded.',
  ],
  [
    'How do I manage transport routes?',
    'Add vehicles, drivers and routes under Transport, then assign students to a route. The vehicle map shows where vehicles are when tracking is on.',
  ],
  [
    'What is the sick bay?',
    'The sick bay records visits to the school clinic: who came, when, what was wrong and what was done. Parents can be told of a visit.',
  ],
  [
    'How do support requests work?',
    'Staff raise support requests, such as a broken projector, under Support. The request is assigned to whoever handles it and closed when fixed.',
  ],
];
